function colorchecker()
%COLORCHECKER Colour-checker demonstration of Vorlisk and Tamberin.
%   COLORCHECKER takes the 24 patches of the classic colour-checker chart,
%   as 8-bit sRGB laid out as the chart is (4 rows of 6) in one 4-by-6-by-3
%   image, through Vorlisk to L*a*b* and back through Tamberin, and prints
%   each patch's L*a*b* values and its round-trip error. Put the folder with
%   the plug-ins on the path first, for example addpath('dist/linux') in
%   MATLAB on Linux or addpath('dist/octave') in GNU Octave.
%
%   See also VORLISK, TAMBERIN.

names = {'dark skin', 'light skin', 'blue sky', 'foliage', 'blue flower', ...
         'bluish green', 'orange', 'purplish blue', 'moderate red', 'purple', ...
         'yellow green', 'orange yellow', 'blue', 'green', 'red', 'yellow', ...
         'magenta', 'cyan', 'white 9.5', 'neutral 8', 'neutral 6.5', ...
         'neutral 5', 'neutral 3.5', 'black 2'};
chart = [115 82 68; 194 150 130; 98 122 157; 87 108 67; 133 128 177; ...
         103 189 170; 214 126 44; 80 91 166; 193 90 99; 94 60 108; ...
         157 188 64; 224 163 46; 56 61 150; 70 148 73; 175 54 60; ...
         231 199 31; 187 86 149; 8 133 161; 243 243 242; 200 200 200; ...
         160 160 160; 122 122 121; 85 85 85; 52 52 52];

% Patch p (row by row, as the chart is read) sits at row ceil(p/6) and
% column p - 6*(row - 1) of the image.
rgb = permute(reshape(chart / 255, 6, 4, 3), [2 1 3]);
lab = Vorlisk(rgb);
back = Tamberin(lab);

fprintf('Colour-checker chart: sRGB -> Vorlisk -> L*a*b* -> Tamberin -> sRGB\n\n');
fprintf('                                                            round-trip error\n');
fprintf(' #  patch          sRGB (8-bit)      L*        a*        b*      (0-1)    (8-bit)\n');
worst = 0;
for p = 1:24
  r = ceil(p / 6);
  c = p - 6 * (r - 1);
  err = max(abs(squeeze(back(r, c, :) - rgb(r, c, :))));
  worst = max(worst, err);
  fprintf('%2d  %-13s  %3d %3d %3d   %8.4f  %8.4f  %8.4f   %.3e   %.4f\n', p, ...
          names{p}, chart(p, 1), chart(p, 2), chart(p, 3), lab(r, c, 1), ...
          lab(r, c, 2), lab(r, c, 3), err, err * 255);
end
fprintf(['\nRound-trip error: the largest difference over the three channels between a\n' ...
         'patch''s sRGB values and what Tamberin gives back, on the plug-ins'' 0-1 scale\n' ...
         'and in 8-bit steps (1/255). Largest over all patches: %.3e (%.4f steps).\n'], ...
        worst, worst * 255);
end
