function [written, failed] = convert_folder(source, target, varargin)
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
%   were not converted. An image fails when IMREAD cannot read it (no image
%   at all, a file cut short before its pixels), when IMREAD reads it but
%   reports that its data is damaged or incomplete, or when VORLISK or SAVE
%   stops. A failing image stops only itself: the other images are
%   converted, and each failing one gets one warning, identifier
%   convert_folder:notConverted, that names the file and the reason. No
%   .mat file is left for it; one from an earlier call is deleted. FAILED is
%   a 1-by-N struct array, 1-by-0 when every image was converted, in the
%   order of the images' names, with the fields
%     file    the image's path, as SOURCE names it
%     reason  the message of what failed: IMREAD's, VORLISK's or SAVE's
%
%   Damaged or incomplete: IMREAD returns the pixels of a JPEG cut short
%   within its image data, or of one whose data is corrupt, with a warning
%   of the library that reads it, and the pixels it could not decode come
%   out flat grey. Such an image fails, with IMREAD's messages as the
%   reason, when one of them says (in any case) corrupt, damaged,
%   premature end, unexpected end, truncated, incomplete, insufficient,
%   not enough or inconsistent progression, as in libjpeg's "Premature end
%   of JPEG file" and "Corrupt JPEG data: ...". Any other message of
%   IMREAD's is a notice about the file, not about lost pixels (libpng's
%   "iCCP: known incorrect sRGB profile", about a colour profile that the
%   conversion does not use, or libjpeg's "unknown JFIF revision number"):
%   the image is converted, and its messages are shown once, in one warning
%   convert_folder:readerNotice. IMREAD's own warnings are not shown. Damage
%   that the reader does not notice (changed bytes that still decode) cannot
%   be told from an image, and is converted.
%
%   [...] = CONVERT_FOLDER(SOURCE, TARGET, 'parallel') converts the images
%   in separate processes, one per processor core: in GNU Octave with
%   PARCELLFUN of the parallel package (Debian's octave-parallel, or
%   pkg install -forge parallel), in MATLAB with PARFOR (Parallel Computing
%   Toolbox; without it PARFOR runs as a plain loop). Vorlisk keeps nothing
%   between calls that changes a result, so every .mat file holds the same
%   results as the serial loop's, CONVERT_FOLDER(SOURCE, TARGET, 'serial'),
%   and WRITTEN, FAILED and the warnings are the serial loop's too (the
%   warnings come once all images are done). In Octave without the
%   parallel package, a warning, identifier convert_folder:noParallel, says
%   what to install, and the images are converted one after another.
%
%   [...] = CONVERT_FOLDER(..., 'Format', FORMAT) saves in the MAT-file
%   format FORMAT, the option of SAVE's:
%     '-v7'   (the default) compressed: smaller files (a photograph's
%             often about half the size of -v6's), but compressing is
%             slow, the longest step of a batch, many times as long as
%             reading and converting the image
%     '-v6'   uncompressed: 24 bytes a pixel (three doubles) and a
%             header, quick to write
%   Both load in MATLAB and in GNU Octave alike.
%
%   Two .mat files of the same image and result need not be the same bytes:
%   each file's header holds the time it was written. Compare results with
%   LOAD and ISEQUAL, not the files:
%     a = load('photos-lab/beach.mat'); b = load('other-run/beach.mat');
%     isequal(a.lab, b.lab)
%
%   Example:
%     [written, failed] = convert_folder('photos', 'photos-lab', 'parallel');
%     s = load(fullfile('photos-lab', 'beach.mat'));   % s.lab: H-by-W-by-3
%     for k = 1:numel(failed)
%       fprintf('%s: %s\n', failed(k).file, failed(k).reason);
%     end
%   To read FAILED instead of the warnings:
%     warning('off', 'convert_folder:notConverted');
%
%   See also VORLISK, SAVE, PARCELLFUN, PARFOR.

[how, format] = options(varargin);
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
% Why each image failed, '' for one that did not; the reader's notices about
% each converted one, '' for none.
reasons = repmat({''}, size(images));
notices = reasons;

if strcmp(how, 'parallel') && exist('OCTAVE_VERSION', 'builtin') && ~isempty(images)
  why = load_parallel_package();
  if ~isempty(why)
    report_warning('convert_folder:noParallel', ...
                   'convert_folder: %s; converting the images one after another', why);
    how = 'serial';
  end
end
if strcmp(how, 'serial')
  for k = 1:numel(images)
    [reasons{k}, notices{k}] = convert_image(images{k}, files{k}, format);
    report(images{k}, reasons{k}, notices{k});
  end
elseif ~isempty(images)
  if exist('OCTAVE_VERSION', 'builtin')
    % Each process writes its own .mat files; only the words come back.
    % (The format goes as a list too: parcellfun's processes cannot call a
    % subfunction through an anonymous function.)
    formats = repmat({format}, size(images));
    [reasons, notices] = parcellfun(nproc(), @convert_image, images, files, formats, ...
                                    'UniformOutput', false, 'VerboseLevel', 0);
  else
    parfor k = 1:numel(images)
      [reasons{k}, notices{k}] = convert_image(images{k}, files{k}, format);
    end
  end
  for k = 1:numel(images)
    report(images{k}, reasons{k}, notices{k});
  end
end
converted = cellfun(@isempty, reasons);
written = files(converted);
failed = struct('file', images(~converted), 'reason', reasons(~converted));
end

function [how, format] = options(arguments)
% HOW ('serial' or 'parallel') and the MAT-file FORMAT from the arguments
% after SOURCE and TARGET.
how = 'serial';
format = '-v7';
for k = 1:numel(arguments)
  if isa(arguments{k}, 'string')
    arguments{k} = char(arguments{k});   % MATLAB's "double-quoted" texts
  end
end
if ~isempty(arguments) && ~strcmpi(arguments{1}, 'Format')
  how = arguments{1};
  if ~ischar(how) || ~any(strcmp(how, {'serial', 'parallel'}))
    error('convert_folder: HOW is ''serial'' or ''parallel'', not %s', shown(how));
  end
  arguments = arguments(2:end);
end
for k = 1:2:numel(arguments)
  if ~ischar(arguments{k}) || ~strcmpi(arguments{k}, 'Format')
    error('convert_folder: no option %s; the option is ''Format''', shown(arguments{k}));
  end
  if k == numel(arguments)
    error('convert_folder: ''Format'' needs a value, ''-v7'' or ''-v6''');
  end
  format = arguments{k + 1};
  if ~ischar(format) || ~any(strcmp(format, {'-v7', '-v6'}))
    error('convert_folder: ''Format'' is ''-v7'' or ''-v6'', not %s', shown(format));
  end
end
end

function text = shown(value)
% VALUE as a message shows it: a text in quotes, anything else by its class.
if ischar(value)
  text = ['''' value ''''];
else
  text = sprintf('a value of class %s', class(value));
end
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

function [reason, notices] = convert_image(image, file, format)
% One image through Vorlisk, saved as LAB in FILE in the MAT-file FORMAT.
% Returns '' when FILE holds the image's result; otherwise the message of
% what failed, and no FILE is left, not even one from an earlier call.
% NOTICES: the reader's messages about an image it read without damage,
% '' for none.
reason = '';
notices = '';
try
  [pixels, map, messages] = read_image(image);
  if any(cellfun(@means_damage, messages))
    error('%s', strjoin(messages, '; '));
  end
  notices = strjoin(messages, '; ');
  if ~isempty(map)
    rgb = ind2rgb(pixels, map);     % the colour map's values, in [0, 1]
  else
    rgb = im2double(pixels);        % 8 and 16 bits alike to [0, 1]
    if size(rgb, 3) == 1
      rgb = repmat(rgb, [1 1 3]);   % grey: three equal planes
    end
  end
  lab = Vorlisk(rgb);
  save(file, 'lab', format);
catch failure
  notices = '';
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

function [pixels, map, messages] = read_image(image)
% IMREAD of IMAGE with its warnings caught rather than shown: MESSAGES holds
% each different one once, in the order they came (Octave's IMREAD gives
% some twice, once when it looks at the file and once when it reads it).
backtrace = warning('off', 'backtrace');
restore = onCleanup(@() warning(backtrace.state, 'backtrace'));
lastwarn('');
output = evalc('[pixels, map] = imread(image);');
lines = regexp(output, '^(?:warning|Warning): ([^\n]*)', 'tokens', 'lineanchors');
messages = cellfun(@(line) line{1}, lines, 'UniformOutput', false);
if isempty(messages) && ~isempty(lastwarn())
  messages = {lastwarn()};          % a host whose evalc lets warnings through
end
messages = reshape(unique(messages, 'stable'), 1, []);
end

function damage = means_damage(message)
% Whether a message of the image reader says that pixels are lost or wrong.
damage = ~isempty(regexpi(message, ['corrupt|damaged|premature end|unexpected end|' ...
                                    'truncated|incomplete|insufficient|not enough|' ...
                                    'inconsistent progression'], 'once'));
end

function report(image, reason, notices)
% The warning for an image that was not converted, or for one that the
% reader had notices about.
if ~isempty(reason)
  report_warning('convert_folder:notConverted', 'convert_folder: %s not converted: %s', ...
                 image, reason);
elseif ~isempty(notices)
  report_warning('convert_folder:readerNotice', ...
                 'convert_folder: %s converted; imread noted: %s', image, notices);
end
end

function report_warning(identifier, varargin)
% A warning of convert_folder's own, without the trace of where it was
% raised, which says nothing about the image.
backtrace = warning('off', 'backtrace');
restore = onCleanup(@() warning(backtrace.state, 'backtrace'));
warning(identifier, varargin{:});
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
