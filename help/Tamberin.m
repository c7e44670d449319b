%TAMBERIN Convert CIE 1976 L*a*b* to gamma-encoded sRGB colour (color).
%   IMG = TAMBERIN(LAB) converts LAB, a double array of L*, a* and b* values,
%   to sRGB values. LAB is either an H-by-W-by-3 image (the L*, a* and b*
%   planes along the third dimension) or an N-by-3 list of pixels (one per
%   row, L*, a* and b* as the columns). IMG is a new double array of exactly
%   the same shape: red in plane or column 1, green in 2 and blue in 3. A
%   0-by-3 input gives a 0-by-3 result.
%
%   Every double is accepted: no range is required. The conversion uses
%   epsilon = 0.008856 and kappa = 903.3, the inverse sRGB matrix and the
%   sRGB transfer function (threshold 0.0031308, exponent 1/2.4).
%
%   On Windows and macOS every output is limited to [0, 1]. On Linux, and in
%   GNU Octave on Linux, colours outside the sRGB gamut come back below 0 or
%   above 1 as they are: TAMBERIN([100 0 0]) is about (0.999885, 1, 1) on
%   Windows and macOS and (0.999885, 1.0000311, 1.0000308) on Linux.
%
%   VORLISK followed by TAMBERIN gives back the sRGB values to within about
%   2e-3; the two directions use slightly different constants, so the round
%   trip is close to, but not exactly, the identity. On Linux (in MATLAB and
%   in GNU Octave) it can therefore leave [0, 1] even for colours inside the
%   gamut: white comes back as about (1.0000055, 0.9999903, 1.0000797) and
%   black as about -8e-10, so VORLISK(TAMBERIN(LAB)) can stop with "sRGB
%   input image has to be in the interval [0 1]." where the same script runs
%   on Windows and macOS. Limit the result before VORLISK takes it again:
%   VORLISK(MIN(MAX(TAMBERIN(LAB), 0), 1)).
%
%   A NaN in any channel, or an infinite L*, gives NaN in all three outputs
%   of its pixel. An infinite a* or b* gives infinite channels:
%   TAMBERIN([50 Inf 0]) is [Inf -Inf Inf] on Linux and in GNU Octave, and
%   [1 0 1] on Windows and macOS (both infinite can give NaN). A complex
%   input is converted from its real part and the result is real.
%
%   Messages (the call ends with one of these and returns no result):
%     Exactly one input argument required.
%         TAMBERIN was called with no argument, or with more than one.
%     Input data has to be double.
%         LAB is of another class (single, an integer class, logical, char,
%         cell, struct, function handle, ...).
%     Input data has to be a full matrix, not a sparse one.
%         LAB is a sparse double matrix; convert it with FULL first.
%     Lab input image has to be a [H, W, 3] matrix or a [H*W 3] matrix.
%         LAB is neither N-by-3 nor H-by-W-by-3 (for example 3-by-5,
%         H-by-W-by-4 or H-by-W-by-3-by-2).
%     Array dimensions have to fit in 32-bit signed integers.
%         GNU Octave only: a dimension of LAB is 2^31 or more.
%
%   Example:
%     rgb = Tamberin([50 0 0])
%     % rgb is about [0.466270 0.466342 0.466342], a mid grey
%
%     lab = Vorlisk(im2double(imread('photo.png')));
%     lab(:, :, 1) = min(lab(:, :, 1) * 1.2, 100);   % 20% lighter
%     img = Tamberin(lab);
%     imshow(min(max(img, 0), 1));   % within [0, 1] on every platform
%
%   See also VORLISK.
%
%   Vorlisk and Tamberin version 0.1.0, MIT licence.
