## Vorlisk, sRGB to L*a*b*: published colours, the transfer threshold, the
## input range and special values.

## The tests' helpers are in private/ beside this file, where pkg test does
## not count them among the package's functions.
%!shared range_message
%! addpath (fullfile (fileparts (which ("vorlisk_test")), "private"));
%! range_message = "sRGB input image has to be in the interval [0 1].\n";

## Published L*a*b* values, each to within half a unit of its last digit.
%!test
%! cases = {
%!   "white", [1 1 1],       [100 0.0175359 -0.0061222],    [1e-9 5e-8 5e-8]
%!   "grey",  [0.5 0.5 0.5], [53.3890 0.0104896 -0.0036622], [5e-5 5e-8 5e-8]
%!   "red",   [1 0 0],       [53.2329 80.1186 67.2212],     5e-5 * [1 1 1]
%!   "green", [0 1 0],       [87.7370 -86.1758 83.1832],    5e-5 * [1 1 1]
%!   "blue",  [0 0 1],       [32.3026 79.2037 -107.8596],   5e-5 * [1 1 1]
%! };
%! for c = 1:rows (cases)
%!   [name, rgb, lab, tolerance] = cases{c,:};
%!   assert (all (abs (Vorlisk (rgb) - lab) <= tolerance), "%s", name);
%! endfor

## Black is not exactly 0: the companding line's offset 0.137931034 is not
## 4/29. -0 is accepted and converts as 0.
%!test
%! black = [116 * 0.137931034 - 16, 0, 0];
%! assert (black(1), -5.6e-8, 1e-15);
%! assert (Vorlisk ([0 0 0]), black);
%! assert (Vorlisk ([-0 -0 -0]), black);
%! assert (Vorlisk ([-0 0.5 1]), Vorlisk ([0 0.5 1]));

## A component exactly at 0.03928 takes the linear segment c / 12.92, the
## next double above the power; the two branches differ there, so the test
## tells them apart.
%!test
%! threshold = 0.03928;
%! for channel = 1:3
%!   for value = [threshold, threshold + eps(threshold)]
%!     rgb = [0.5 0.2 0.7];
%!     rgb(channel) = value;
%!     linear = lab_model ("forward", rgb, struct ("transfer", value));
%!     power = lab_model ("forward", rgb, struct ("transfer", value - eps (value)));
%!     assert (max (abs (linear - power)) > 1e-6);
%!     expected = ifelse (value == threshold, linear, power);
%!     assert_close (Vorlisk (rgb), expected);
%!   endfor
%! endfor

## Components at 0 and 1 are accepted in every channel; anything below 0 or
## above 1, an infinity included, ends the call with the range message.
%!test
%! for channel = 1:3
%!   for good = [0, -0, 1]
%!     rgb = [0.5 0.5 0.5];
%!     rgb(channel) = good;
%!     assert_close (Vorlisk (rgb), lab_model ("forward", rgb));
%!   endfor
%!   for bad = [-0.1, -realmin, 1 + eps, 2, Inf, -Inf]
%!     rgb = [0.5 0.5 0.5];
%!     rgb(channel) = bad;
%!     expect_message ("Vorlisk", {rgb}, range_message);
%!   endfor
%! endfor

## The first bad pixel ends the call wherever it stands, also after good
## pixels and NaN ones, in a list and in an image; no result is returned.
%!test
%! list = [0.1 0.2 0.3; NaN 0.5 0.5; 0.4 1.5 0.6; 0.7 0.8 0.9];
%! expect_message ("Vorlisk", {list}, range_message);
%! image = rand (3, 4, 3);
%! image(3, 4, 2) = -1;
%! expect_message ("Vorlisk", {image}, range_message);

## A NaN in any one channel passes the range check and makes all three
## outputs of its pixel NaN; the other pixels are converted as usual.
%!test
%! for channel = 1:3
%!   list = [0.2 0.4 0.6; 0.3 0.5 0.7];
%!   list(2, channel) = NaN;
%!   lab = Vorlisk (list);
%!   assert (isnan (lab(2,:)));
%!   assert (lab(1,:), Vorlisk (list(1,:)));
%! endfor

## Across the range the conversion follows the formulas.
%!test
%! rand ("state", 3);
%! rgb = [rand(500, 3); 0 0 0; 1 1 1; 0.03928 1 0];
%! assert_close (Vorlisk (rgb), lab_model ("forward", rgb));
