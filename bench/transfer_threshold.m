% What the transfer threshold 0.03928 (against the others' 0.04045) changes:
% the figures of docs/numerics.md and the README. From the repository's top,
% after a build of the Octave plug-ins (cmake --build --preset default):
%
%   octave-cli --eval "addpath(fullfile(pwd, 'build/default/deliverables/octave')); run('bench/transfer_threshold.m')"
%
% The model with the other threshold is the Octave suite's
% (octave/tests/private/lab_model.m).
here = fileparts(mfilename('fullpath'));
addpath(fullfile(here, '..', 'octave', 'tests', 'private'));
other = struct('transfer', 0.04045);

% 8-bit images: no level k/255 lies between the thresholds, so Vorlisk and
% the formulas with 0.04045 differ only in the powers' last bits.
[g, b] = ndgrid((0:255) / 255);
largest = 0;
for r = 0:255
  x = [repmat(r / 255, 65536, 1), g(:), b(:)];
  largest = max(largest, max(max(abs(Vorlisk(x) - lab_model('forward', x, other)))));
end
printf('all 2^24 8-bit colours, Vorlisk against the threshold 0.04045: %.2g\n', largest);

% Between the thresholds the power lies below the linear segment.
c = linspace(0.03928, 0.04045, 100001)';
c = c(c > 0.03928);
gap = c / 12.92 - ((c + 0.055) / 1.055) .^ 2.4;
[most, at] = max(gap);
printf(['linear light, linear segment minus power: at most %.2g (at c = %.5f, %.3f%% of the value); ' ...
        '%.2g at 0.04045, the two crossing at %.6f\n'], most, c(at), 100 * most / (c(at) / 12.92), ...
       gap(end), c(find(gap < 0, 1)));
level = round(c(at) * 65535);
printf('  two 16-bit levels there differ by %.2g in linear light\n', ...
       ((level + 1) / 65535 + 0.055) ^ 2.4 / 1.055 ^ 2.4 - ((level / 65535 + 0.055) / 1.055) ^ 2.4);

% 16-bit greys in the interval, and one component there with the others on
% a grid of steps of 0.02.
levels = (2575:2650)' / 65535;
greys = repmat(levels, 1, 3);
printf('16-bit greys between the thresholds (%d levels): up to %.2g in L*\n', numel(levels), ...
       max(abs(Vorlisk(greys)(:, 1) - lab_model('forward', greys, other)(:, 1))));
grid = 0:0.02:1;
[p, q] = ndgrid(grid, grid);
worst = zeros(1, 3);
for k = 1:numel(levels)
  for channel = 1:3
    x = zeros(numel(p), 3);
    others = setdiff(1:3, channel);
    x(:, channel) = levels(k);
    x(:, others(1)) = p(:);
    x(:, others(2)) = q(:);
    worst = max(worst, max(abs(Vorlisk(x) - lab_model('forward', x, other))));
  end
end
printf('one component between the thresholds, the others on a grid of 0.02: up to %.2g, %.2g, %.2g in L*, a*, b*\n', worst);
