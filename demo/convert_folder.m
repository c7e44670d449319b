function written = convert_folder(source, target, how)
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
%   WRITTEN = CONVERT_FOLDER(SOURCE, TARGET, 'parallel') converts the images
%   in separate processes, one per processor core: in GNU Octave with
%   PARCELLFUN of the parallel package (Debian's octave-parallel, or
%   pkg install -forge parallel), in MATLAB with PARFOR (Parallel Computing
%   Toolbox; without it PARFOR runs as a plain loop). Vorlisk keeps nothing
%   between calls that changes a result, so every .mat file holds the same
%   bits as the serial loop's, CONVERT_FOLDER(SOURCE, TARGET, 'serial').
%
%   Example:
%     convert_folder('photos', 'photos-lab', 'parallel');
%     s = load(fullfile('photos-lab', 'beach.mat'));   % s.lab: H-by-W-by-3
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
written = cellfun(@(name) fullfile(target, [name '.mat']), names, 'UniformOutput', false);
if isempty(images)
  return
end

if strcmp(how, 'serial')
  for k = 1:numel(images)
    convert_image(images{k}, written{k});
  end
elseif exist('OCTAVE_VERSION', 'builtin')
  pkg('load', 'parallel');
  % Each process writes its own .mat files; only their names come back.
  parcellfun(nproc(), @convert_image, images, written, ...
             'UniformOutput', false, 'VerboseLevel', 0);
else
  parfor k = 1:numel(images)
    convert_image(images{k}, written{k});
  end
end
end

function images = image_files(folder)
% The PNG and JPEG files of FOLDER, by name.
entries = dir(folder);
entries = entries(~[entries.isdir]);
names = sort({entries.name});
extensions = cell(size(names));
for k = 1:numel(names)
  [~, ~, extensions{k}] = fileparts(names{k});
end
names = names(ismember(lower(extensions), {'.png', '.jpg', '.jpeg'}));
images = cellfun(@(name) fullfile(folder, name), names, 'UniformOutput', false);
end

function file = convert_image(image, file)
% One image through Vorlisk, saved as LAB in FILE (MATLAB's v7 format).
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
end
