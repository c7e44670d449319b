## out = lab_model (direction, pixels, thresholds)
##
## The two conversions once more, written out from their formulas in Octave,
## for N-by-3 PIXELS. DIRECTION is "forward" (sRGB to L*a*b*, the thresholds
## struct may set .transfer) or "inverse" (L*a*b* to sRGB, unlimited; it may
## set .lightness and .companding). A test chooses a threshold to say which
## branch it expects a value at the real threshold to take. Every step is one
## double operation in the order the formulas give, sums left to right.
function out = lab_model (direction, pixels, thresholds = struct ())
  switch (direction)
    case "forward"
      out = forward (pixels, thresholds);
    case "inverse"
      out = inverse (pixels, thresholds);
    otherwise
      error ("lab_model: unknown direction '%s'", direction);
  endswitch
endfunction

function lab = forward (rgb, at)
  transfer = field_or (at, "transfer", 0.03928);
  epsilon = 0.00885645168;
  lin = piecewise (rgb, rgb <= transfer, @(c) c / 12.92,
                   @(c) ((c + 0.055) / 1.055) .^ 2.4);
  r = lin(:,1); g = lin(:,2); b = lin(:,3);
  Y = (0.2126 * r + 0.7152 * g) + 0.0722 * b;
  X = ((0.4124 * r + 0.3576 * g) + 0.1805 * b) / 0.9504;
  Z = ((0.0193 * r + 0.1192 * g) + 0.9505 * b) / 1.0889;
  f = @(t) piecewise (t, t <= epsilon, @(t) 7.78703704 * t + 0.137931034,
                      @(t) t .^ 0.3333333333333333);
  fy = f (Y); fx = f (X); fz = f (Z);
  lab = [116 * fy - 16, (fx - fy) * 500, (fy - fz) * 200];
endfunction

function rgb = inverse (lab, at)
  lightness = field_or (at, "lightness", 0.008856 * 903.3);
  companding = field_or (at, "companding", 0.20689303442296383);
  L = lab(:,1); a = lab(:,2); b = lab(:,3);
  fy = (L + 16) / 116;
  fx = fy + a / 500;
  fz = fy - b / 200;
  g = @(s) piecewise (s, s > companding, @(s) s .^ 3,
                      @(s) (116 * s - 16) / 903.3);
  Y = L / 903.3;
  above = L > lightness;
  Y(above) = fy(above) .^ 3;
  X = g (fx) * 0.9504;
  Z = g (fz) * 1.0889;
  linear = [(3.2404542 * X - 1.5371385 * Y) - 0.4985314 * Z, ...
            (-0.969266 * X + 1.8760108 * Y) + 0.041556 * Z, ...
            (0.0556434 * X - 0.2040259 * Y) + 1.0572252 * Z];
  rgb = piecewise (linear, linear <= 0.0031308, @(v) v * 12.92,
                   @(v) (v .^ 0.4166666666666667) * 1.055 - 0.055);
endfunction

## first(x) where use_first holds, second(x) elsewhere (NaN included where
## the condition is false for it); each branch sees only its own elements, so
## no power of a negative base is ever taken.
function v = piecewise (x, use_first, first, second)
  v = zeros (size (x));
  v(use_first) = first (x(use_first));
  v(! use_first) = second (x(! use_first));
endfunction

function v = field_or (s, name, default)
  if (isfield (s, name))
    v = s.(name);
  else
    v = default;
  endif
endfunction
