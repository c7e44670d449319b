function [written, failed] = convert_folder(source, target, how)
%CONVERT_FOLDER Convert every PNG and JPEG colour image of a folder to L*a*b*.
%   WRITTEN = CONVERT_FOLDER(SOURCE, TARGET) reads every .png, .jpg and
%   .jpeg file of the folder SOURCE (the extension in capitals too; not its
%   subfolders), converts it with IM2DOUBLE and VORLISK, and saves the result
%   as the variable LAB in TARGET/<name>.mat, one file per image; TARGET is
%   made if it does not exist. WRITTEN lists the files written, in the order
%   of the images' names. A grey image is converted as three equal planes
%   and an indexed one through its colour map; an alpha plane is not read.
%   Two images of the same name (photo.png and photo.jpg) stop the call
%   before anything is written.
%
%   [WRITTEN, FAILED] = CONVERT_FOLDER(...) also returns the images that
%   were not converted. An image that fails (a file cut short or no image
%   at all, which IMREAD cannot read; VORLISK or SAVE stopping) stops only
%   itself: the other images are converted, and each failing one gets a
%   warning, identifier convert_folder:notConverted, that names the file and
%   the reason. No .mat file is left for it; one from an earlier call is
%   deleted. FAILED is a 1-by-N struct array, 1-by-0 when every image was
%   converted, in the order of the images' names, with the fields
%     file    the image's path, as SOURCE names it
%     reason  the message of what failed, for instance IMREAD's
%   A file that IMREAD reads with a warning of its own (Octave's IMREAD
%   reads a JPEG cut short within its image data that way) is converted as
%   IMREAD returns it. To read FAILED instead of the warnings:
%     warning('off', 'convert_folder:notConverted');
%
%   [...] = CONVERT_FOLDER(SOURCE, TARGET, 'parallel') converts the images
%   in separate processes, one per processor core: in GNU Octave with
%   PARCELLFUN of the parallel package (Debian's octave-parallel, or
%   pkg install -forge parallel), in MATLAB with PARFOR (Parallel Computing
%   Toolbox; without it PARFOR runs as a plain loop). Vorlisk keeps nothing
%   between calls that changes a result, so every .mat file holds the same
%   bits as the serial loop's, CONVERT_FOLDER(SOURCE, TARGET, 'serial'), and
%   WRITTEN, FAILED and the warnings are the serial loop's too (the warnings
%   come once all images are done). In Octave without the parallel package,
%   a warning, identifier convert_folder:noParallel, says what to install,
%   and the images are converted one after another.
%
%   Example:
%     [written, failed] = convert_folder('photos', 'photos-lab', 'parallel');
%     s = load(fullfile('photos-lab', 'beach.mat'));   % s.lab: H-by-W-by-3
%     for k = 1:numel(failed)
%       fprintf('%s: %s\n', failed(k).file, failed(k).reason);
%     end
%
%   See also VORLISK, PARCELLFUN, PARFOR.

if nargin < 3
  how = 'serial';
end
if ~any(strcmp(how, {'serial', 'parallel'}))
  error('convert_folder: HOW is ''serial'' or ''parallel'', not ''%s''', how);
end
images = image_files(source);
names = cell(size(images));
for k = 1:numel(images)
  [~, names{k}] = fileparts(images{k});
end
[~, first] = unique(names);
if numel(first) < numel(names)
  twice = names(setdiff(1:numel(names), first));
  error('convert_folder: two images are named %s; one .mat file cannot hold both', twice{1});
end
if ~exist(target, 'dir')
  mkdir(target);
end
files = cellfun(@(name) fullfile(target, [name '.mat']), names, 'UniformOutput', false);
% Why each image failed, '' for one that did not.
reasons = repmat({''}, size(images));

if strcmp(how, 'parallel') && exist('OCTAVE_VERSION', 'builtin') && ~isempty(images)
  why = load_parallel_package();
  if ~isempty(why)
    warning('convert_folder:noParallel', ...
            'convert_folder: %s; converting the images one after another', why);
    how = 'serial';
  end
end
if strcmp(how, 'serial')
  for k = 1:numel(images)
    reasons{k} = convert_image(images{k}, files{k});
    report(images{k}, reasons{k});
  end
elseif ~isempty(images)
  if exist('OCTAVE_VERSION', 'builtin')
    % Each process writes its own .mat files; only the reasons come back.
    reasons = parcellfun(nproc(), @convert_image, images, files, ...
                         'UniformOutput', false, 'VerboseLevel', 0);
  else
    parfor k = 1:numel(images)
      reasons{k} = convert_image(images{k}, files{k});
    end
  end
  for k = 1:numel(images)
    report(images{k}, reasons{k});
  end
end
converted = cellfun(@isempty, reasons);
written = files(converted);
failed = struct('file', images(~converted), 'reason', reasons(~converted));
end

function images = image_files(folder)
% The PNG and JPEG files of FOLDER, by name, as a row.
entries = dir(folder);
entries = entries(~[entries.isdir]);
names = sort({entries.name});
extensions = cell(size(names));
for k = 1:numel(names)
  [~, ~, extensions{k}] = fileparts(names{k});
end
names = names(ismember(lower(extensions), {'.png', '.jpg', '.jpeg'}));
images = cellfun(@(name) fullfile(folder, name), names, 'UniformOutput', false);
images = reshape(images, 1, []);   % a row, even when empty
end

function reason = convert_image(image, file)
% One image through Vorlisk, saved as LAB in FILE (MATLAB's v7 format).
% Returns '' when FILE holds the image's result; otherwise the message of
% what failed, and no FILE is left, not even one from an earlier call.
reason = '';
try
  [pixels, map] = imread(image);
  if ~isempty(map)
    rgb = ind2rgb(pixels, map);     % the colour map's values, in [0, 1]
  else
    rgb = im2double(pixels);        % 8 and 16 bits alike to [0, 1]
    if size(rgb, 3) == 1
      rgb = repmat(rgb, [1 1 3]);   % grey: three equal planes
    end
  end
  lab = Vorlisk(rgb);
  save(file, 'lab', '-v7');
catch failure
  reason = failure.message;
  if isempty(reason)
    reason = 'an error without a message';
  end
  if exist(file, 'file') == 2
    try
      delete(file);
    catch
    end
    if exist(file, 'file') == 2
      reason = sprintf('%s (and %s could not be deleted)', reason, file);
    end
  end
end
end

function report(image, reason)
% The warning for an image that was not converted.
if ~isempty(reason)
  warning('convert_folder:notConverted', 'convert_folder: %s not converted: %s', ...
          image, reason);
end
end

function why = load_parallel_package()
% Puts Octave's PARCELLFUN on the path: '' when it is there, otherwise why
% not, in words that say what to install. Asks pkg's list first, for pkg
% load of a package that is not installed stops with an error.
why = '';
if ~isempty(which('parcellfun'))
  return
end
if isempty(pkg('list', 'parallel'))
  why = ['Octave''s parallel package is not installed (apt-get install ' ...
         'octave-parallel on Debian and Ubuntu, or pkg install -forge parallel)'];
  return
end
try
  pkg('load', 'parallel');
catch failure
  why = sprintf('Octave''s parallel package does not load: %s', failure.message);
  return
end
if isempty(which('parcellfun'))
  why = 'Octave''s parallel package is loaded but has no parcellfun';
end
end
