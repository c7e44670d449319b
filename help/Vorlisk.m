%VORLISK Convert gamma-encoded sRGB colour (color) to CIE 1976 L*a*b*.
%   LAB = VORLISK(IMG) converts IMG, a double array of sRGB values in [0, 1],
%   to L*, a* and b* values. IMG is either an H-by-W-by-3 image (the red,
%   green and blue planes along the third dimension) or an N-by-3 list of
%   pixels (one per row, red, green and blue as the columns). LAB is a new
%   double array of exactly the same shape: L* in plane or column 1, a* in 2
%   and b* in 3. A 0-by-3 input gives a 0-by-3 result.
%
%   The conversion uses the sRGB transfer function (threshold 0.03928,
%   exponent 2.4), the sRGB primaries' matrix to four decimals and the
%   reference white X = 0.9504, Y = 1, Z = 1.0889. White gives L* = 100;
%   black gives L* of about -5.6e-08, not exactly 0.
%
%   A NaN component passes and gives NaN in all three outputs of its pixel;
%   -0 counts as 0. A complex input is converted from its real part and the
%   result is real.
%
%   Messages (the call ends with one of these and returns no result):
%     Exactly one input argument required.
%         VORLISK was called with no argument, or with more than one.
%     Input data has to be double.
%         IMG is of another class (single, an integer class, logical, char,
%         cell, struct, function handle, ...). Convert an image read with
%         IMREAD with IM2DOUBLE, which scales 8-bit and 16-bit images alike
%         to [0, 1].
%     Input data has to be a full matrix, not a sparse one.
%         IMG is a sparse double matrix; convert it with FULL first.
%     sRGB input image has to be a [H, W, 3] matrix or a [H*W 3] matrix.
%         IMG is neither N-by-3 nor H-by-W-by-3 (for example 3-by-5,
%         H-by-W-by-4 or H-by-W-by-3-by-2).
%     sRGB input image has to be in the interval [0 1].
%         A component is below 0 or above 1, an infinity included. Values
%         computed elsewhere can stray just outside [0, 1]; limit them
%         first: VORLISK(MIN(MAX(IMG, 0), 1)).
%     Array dimensions have to fit in 32-bit signed integers.
%         GNU Octave only: a dimension of IMG is 2^31 or more.
%
%   Example:
%     lab = Vorlisk([1 0 0; 0.5 0.5 0.5])
%     % lab is about [53.2329 80.1186 67.2212; 53.3890 0.0104896 -0.0036622]
%
%     img = im2double(imread('photo.png'));   % an 8- or 16-bit RGB image
%     lab = Vorlisk(img);                      % H-by-W-by-3 L*a*b*
%
%   See also TAMBERIN.
%
%   Vorlisk and Tamberin version 0.1.0, MIT licence.
