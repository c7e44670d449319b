% Writes lighter_chart.png beside this file, the README's picture of what
% the plug-ins do: the colour-checker chart (the patches of colorchecker.m)
% as it is, and 10 units of L* lighter, as the README's worked example makes
% an image lighter: Vorlisk, L* + 10 (at most 100), Tamberin, limited to
% [0, 1]. From the repository's top, after a build of the Octave plug-ins
% (cmake --build --preset default):
%
%   octave-cli --eval "addpath(fullfile(pwd, 'build/default/deliverables/octave')); run('docs/lighter_chart.m')"

chart = [115 82 68; 194 150 130; 98 122 157; 87 108 67; 133 128 177; ...
         103 189 170; 214 126 44; 80 91 166; 193 90 99; 94 60 108; ...
         157 188 64; 224 163 46; 56 61 150; 70 148 73; 175 54 60; ...
         231 199 31; 187 86 149; 8 133 161; 243 243 242; 200 200 200; ...
         160 160 160; 122 122 121; 85 85 85; 52 52 52];
rgb = permute(reshape(chart / 255, 6, 4, 3), [2 1 3]);   % 4 rows of 6, as the chart is read

lab = Vorlisk(rgb);
lab(:, :, 1) = min(lab(:, :, 1) + 10, 100);
lighter = min(max(Tamberin(lab), 0), 1);

% Each patch a square of PATCH pixels, GAP pixels between patches and
% around them, GAP * 3 between the two charts, on a dark grey.
patch = 48;
gap = 8;
background = 40 / 255;
height = 4 * patch + 5 * gap;
width = 6 * patch + 7 * gap;
picture = background * ones(height, 2 * width + 3 * gap, 3);
charts = {rgb, lighter};
for c = 1:2
  left = (c - 1) * (width + 3 * gap);
  for row = 1:4
    for column = 1:6
      rows = gap + (row - 1) * (patch + gap) + (1:patch);
      columns = left + gap + (column - 1) * (patch + gap) + (1:patch);
      picture(rows, columns, :) = repmat(charts{c}(row, column, :), [patch patch 1]);
    end
  end
end
imwrite(uint8(round(255 * picture)), fullfile(fileparts(mfilename('fullpath')), 'lighter_chart.png'));
