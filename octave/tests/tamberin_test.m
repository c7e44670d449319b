## Tamberin, L*a*b* to sRGB, as built for Linux (outputs not limited to
## [0, 1]): published values, the lightness and companding thresholds and
## special values.

## The tests' helpers are in private/ beside this file, where pkg test does
## not count them among the package's functions.
%!shared
%! addpath (fullfile (fileparts (which ("tamberin_test")), "private"));

## Published values, each to within half a unit of its last digit. Outside
## the sRGB gamut the outputs go below 0 or above 1.
%!test
%! cases = {
%!   [0 0 0],   [0 0 0],                       0
%!   [100 0 0], [0.999885 1.0000311 1.0000308], [5e-7 5e-8 5e-8]
%!   [50 0 0],  [0.466270 0.466342 0.466342],  5e-7
%!   [-10 0 0], [-0.142994 -0.143041 -0.143041], 5e-7
%!   [120 0 0], [1.231934 1.232112 1.232112],  5e-7
%! };
%! for c = 1:rows (cases)
%!   [lab, rgb, tolerance] = cases{c,:};
%!   assert (all (abs (Tamberin (lab) - rgb) <= tolerance), "L* = %g", lab(1));
%! endfor

## L* exactly at kappa * epsilon, the double product 7.9996247999999985, takes
## the linear branch L / 903.3; the next double above takes the cube.
%!test
%! threshold = 7.9996247999999985;
%! assert (threshold, 0.008856 * 903.3);
%! for L = [threshold, threshold + eps(threshold)]
%!   lab = [L 3 -4];
%!   linear = lab_model ("inverse", lab, struct ("lightness", L));
%!   power = lab_model ("inverse", lab, struct ("lightness", L - eps (L)));
%!   assert (max (abs (linear - power)) > 1e-9);
%!   assert_close (Tamberin (lab), ifelse (L == threshold, linear, power));
%! endfor

## An a* that puts fx, or a b* that puts fz, exactly on the companding
## threshold 0.20689303442296383 takes the linear branch. The a* or b* is
## found by stepping one double at a time; for L* up to about 35, fy is small
## enough that the sum can land exactly on the threshold.
%!test
%! threshold = 0.20689303442296383;
%! for L = [10 20 30]
%!   fy = (L + 16) / 116;
%!   for channel = [2 3]
%!     ## fx grows with a*, fz falls as b* grows.
%!     if (channel == 2)
%!       f = @(v) fy + v / 500;
%!       v = (threshold - fy) * 500;
%!       slope = 1;
%!     else
%!       f = @(v) fy - v / 200;
%!       v = (fy - threshold) * 200;
%!       slope = -1;
%!     endif
%!     for step = 1:1000
%!       if (f (v) == threshold)
%!         break;
%!       endif
%!       v += sign (threshold - f (v)) * slope * eps (v);
%!     endfor
%!     assert (f (v), threshold, 0);
%!     lab = [L 0 0];
%!     lab(channel) = v;
%!     linear = lab_model ("inverse", lab);
%!     power = lab_model ("inverse", lab, struct ("companding", threshold - eps (threshold)));
%!     assert (max (abs (linear - power)) > 1e-9);
%!     assert_close (Tamberin (lab), linear);
%!   endfor
%! endfor

## A NaN in any channel, or an infinite L*, makes all three outputs NaN.
%!test
%! for channel = 1:3
%!   lab = [50 10 -10];
%!   lab(channel) = NaN;
%!   assert (isnan (Tamberin (lab)));
%! endfor
%! assert (isnan (Tamberin ([Inf 0 0; -Inf 0 0; Inf 5 -5; -Inf -5 5])));

## Across a wide range, out of gamut included, the conversion follows the
## formulas and is never limited.
%!test
%! rand ("state", 5);
%! lab = [rand(500, 1) * 140 - 20, rand(500, 2) * 300 - 150];
%! rgb = Tamberin (lab);
%! assert_close (rgb, lab_model ("inverse", lab));
%! assert (any (rgb(:) < 0) && any (rgb(:) > 1));
