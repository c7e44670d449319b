## convert_folder_check ()
## convert_folder_check ("no parallel package")
##
## demo/convert_folder.m over a folder of generated images: the serial loop
## writes each image's Vorlisk result, and parcellfun (Octave's parallel
## package, one process per core) writes the same results. The folder holds
## ten good images (8- and 16-bit RGB, grey, indexed, JPEG, a capital .JPG,
## a single pixel), two that imread reads with a notice that loses no pixel
## (libpng's "iCCP: known incorrect sRGB profile", from profile_notice.png
## beside this file, and libjpeg's "unknown JFIF revision number"), a file
## that is no image, three image files that imread cannot read (a JPEG cut
## short before its image data, an empty .jpeg, a text file named .png) and
## two that it reads with a warning that the data is damaged (a JPEG cut
## short within its image data, one with a marker amid its image data). In
## each target folder a stale .mat file of each unreadable or damaged image
## waits, and a folder in place of one good image's .mat file makes save
## fail. Serially and in parallel alike, every other image is written (the
## serial loop in the default format, -v7, the parallel one with 'Format',
## '-v6'), each failing one is listed with its reason (imread's or save's
## own message) and warned about exactly once, each image with a notice is
## converted and its notice shown once, imread's own warnings are not shown,
## no warning comes with a trace, and none of the failing images has a .mat
## file. A second Octave runs the parallel loop, so that what its processes
## print is seen too: each of imread's messages once. Calls with a wrong
## option stop before anything is written.
##
## With "no parallel package" the check first unloads the parallel package
## and points pkg at empty package lists, so that Octave has none: 'parallel'
## then warns once, saying what to install, and gives the serial loop's
## results. The lists stay changed for the rest of the process, so that
## form runs in an octave-cli of its own. The caller puts the plug-ins and
## demo/ on the path.
function convert_folder_check (situation = "parallel package")
  if (! any (strcmp (situation, {"parallel package", "no parallel package"})))
    error ("convert_folder_check: no situation '%s'", situation);
  endif
  hidden = strcmp (situation, "no parallel package");
  folder = tempname ();
  mkdir (folder);
  unwind_protect
    if (hidden)
      hide_parallel_package (folder);
    endif
    expected = write_images (folder);
    fid = fopen (fullfile (folder, "notes.txt"), "w");
    fputs (fid, "not an image\n");
    fclose (fid);
    unreadable = write_unreadable_images (folder);
    damaged = write_damaged_images (folder);
    [noted, expected] = write_noted_images (folder, expected);
    ## A good image whose .mat file save cannot write.
    blocked = "rgb8_2";
    failing = sort ([unreadable, damaged, {fullfile(folder, [blocked ".png"])}]);
    notices = cellfun (@reader_message, noted, "UniformOutput", false);

    names = sort (fieldnames (expected))';
    converted = names(! strcmp (names, blocked));
    ## Each run: HOW, the options after it, and the MAT-file element type
    ## that its files open with (15 compressed, -v7; 14 a plain matrix, -v6).
    runs = {"serial", {}, 15; "parallel", {"Format", "-v6"}, 14};
    written = cell (1, rows (runs));
    for r = 1:rows (runs)
      [how, options, element] = runs{r, :};
      target = fullfile (folder, how);
      prepare_target (target, [unreadable damaged], blocked);
      ## What imread and save say about the failing files, and so what
      ## convert_folder has to pass on.
      reasons = cellfun (@(file) reason_for (file, target), failing,
                         "UniformOutput", false);

      output = evalc ("[written{r}, failed] = convert_folder (folder, target, how, options{:});");

      assert (strrep (written{r}, [target filesep], ""), strcat (converted, ".mat"));
      mats = dir (fullfile (target, "*.mat"));
      assert (isequal (sort ({mats(! [mats.isdir]).name}), strcat (converted, ".mat")),
              "%s: the .mat files in the target are not exactly the written ones", how);
      for k = 1:numel (written{r})
        assert (element_type (written{r}{k}) == element, "%s: %s is not in its format",
                how, written{r}{k});
      endfor
      assert (size (failed), [1 numel(failing)]);
      assert (sort (fieldnames (failed)), {"file"; "reason"});
      assert ({failed.file}, failing);
      assert ({failed.reason}, reasons);
      for k = 1:numel (failed)
        line = sprintf ("warning: convert_folder: %s not converted: %s\n",
                        failed(k).file, failed(k).reason);
        assert (numel (strfind (output, line)) == 1,
                "%s: not one warning for %s", how, failed(k).file);
      endfor
      assert (numel (strfind (output, " not converted: ")) == numel (failing),
              "%s: a warning for an image that was converted", how);
      for k = 1:numel (noted)
        line = sprintf ("warning: convert_folder: %s converted; imread noted: %s\n",
                        noted{k}, notices{k});
        assert (numel (strfind (output, line)) == 1, "%s: not one notice for %s", how, noted{k});
      endfor
      expect_messages_once (output, [cellfun(@reader_message, damaged, "UniformOutput", false), notices],
                            how);

      ## Without the package, 'parallel' says what to install, once.
      without = regexp (output, "warning: convert_folder: Octave's parallel package[^\n]*",
                        "match");
      if (hidden && strcmp (how, "parallel"))
        assert (numel (without) == 1, "no single warning that the parallel package is missing");
        assert (! isempty (strfind (without{1}, "apt-get install octave-parallel"))
                && ! isempty (strfind (without{1}, "pkg install -forge parallel")),
                "the warning does not say what to install: %s", without{1});
        assert (isempty (which ("parcellfun")));
      else
        assert (isempty (without), "%s: %s", how, strjoin (without, "; "));
      endif
    endfor
    if (! hidden)
      assert (! isempty (which ("parcellfun")), "'parallel' did not load the parallel package");
    endif

    serial = written{1};
    parallel = written{2};
    for k = 1:numel (serial)
      one = load (serial{k});
      other = load (parallel{k});
      assert (size (other.lab), size (one.lab));
      assert (isequal (typecast (other.lab(:), "uint64"), typecast (one.lab(:), "uint64")),
              "%s: parcellfun's -v6 bits differ from the serial loop's -v7 ones", converted{k});
      known = expected.(converted{k});
      if (! isempty (known))
        assert (isequal (typecast (one.lab(:), "uint64"), typecast (Vorlisk (known)(:), "uint64")),
                "%s: not Vorlisk of the image's pixels", converted{k});
      endif
    endfor

    ## The warnings bear their identifiers: with one turned off, the failing
    ## images are still listed but not warned about; with the other made an
    ## error, the call stops on it.
    quiet_target = fullfile (folder, "quiet");
    prepare_target (quiet_target, [unreadable damaged], blocked);
    warning ("off", "convert_folder:notConverted", "local");
    output = evalc ("[~, failed] = convert_folder (folder, quiet_target, 'parallel');");
    assert ({failed.file}, failing);
    assert (isempty (strfind (output, " not converted: ")),
            "a warning turned off by its identifier came all the same");
    if (hidden)
      warning ("error", "convert_folder:noParallel", "local");
      try
        convert_folder (folder, fullfile (folder, "stopped"), "parallel");
        error ("convert_folder_check: no warning convert_folder:noParallel");
      catch err
        assert (err.identifier, "convert_folder:noParallel");
      end_try_catch
      printf ("convert_folder: without the parallel package, 'parallel' warns and runs serially; ");
    else
      expect_messages_once (in_other_octave (folder, fullfile (folder, "shown")),
                            [cellfun(@reader_message, damaged, "UniformOutput", false), notices],
                            "another Octave's parallel loop");
      expect_wrong_calls_stop (folder);
      printf ("convert_folder: parcellfun over %d processes gives the serial loop's bits; ",
              nproc ());
    endif
    printf ("%d images written (%d with a notice), %d failing ones listed and warned about once each\n",
            numel (serial), numel (noted), numel (failing));
  unwind_protect_cleanup
    confirm_recursive_rmdir (false, "local");
    rmdir (folder, "s");
  end_unwind_protect
endfunction

## Makes Octave's parallel package unknown to pkg: unloaded, and package
## lists of FOLDER, empty, in place of the user's and the system's.
function hide_parallel_package (folder)
  pkg ("unload", "parallel");
  pkg ("global_list", fullfile (folder, "global_packages"));
  pkg ("local_list", fullfile (folder, "local_packages"));
  if (! isempty (which ("parcellfun")) || ! isempty (pkg ("list", "parallel")))
    error ("convert_folder_check: the parallel package is still there");
  endif
endfunction

## Makes the folder TARGET with what a failing image must not leave behind:
## an old .mat file of each of FAILING, and a folder named BLOCKED.mat,
## where save cannot write.
function prepare_target (target, failing, blocked)
  mkdir (target);
  lab = zeros (1, 3);
  for k = 1:numel (failing)
    [~, name] = fileparts (failing{k});
    save ("-v7", fullfile (target, [name ".mat"]), "lab");
  endfor
  mkdir (fullfile (target, [blocked ".mat"]));
endfunction

## The message with which reading FILE fails or warns, or with which saving
## its result in TARGET fails.
function reason = reason_for (file, target)
  try
    reason = reader_message (file);
    if (! isempty (reason))
      return
    endif
  catch err
    reason = err.message;
    return
  end_try_catch
  [~, name] = fileparts (file);
  try
    lab = 0;
    save ("-v7", fullfile (target, [name ".mat"]), "lab");
  catch err
    reason = err.message;
    return
  end_try_catch
  error ("convert_folder_check: %s does not fail", file);
endfunction

## The warning of imread's that reading FILE gives ('' for none); each
## fixture gives at most one kind.
function message = reader_message (file)
  lastwarn ("");
  evalc ("imread (file);");
  message = lastwarn ();
endfunction

## The MAT-file element type that FILE's data opens with, after the 128
## bytes of its header.
function type = element_type (file)
  fid = fopen (file, "r");
  fseek (fid, 128, SEEK_SET);
  type = fread (fid, 1, "uint32", 0, "ieee-le");
  fclose (fid);
endfunction

## Each of MESSAGES shows exactly once in OUTPUT, and no warning there
## comes with a trace.
function expect_messages_once (output, messages, run)
  for k = 1:numel (messages)
    assert (numel (strfind (output, messages{k})) == 1, "%s: not shown once: %s\n%s",
            run, messages{k}, output);
  endfor
  assert (isempty (strfind (output, "called from")), "%s: a trace:\n%s", run, output);
endfunction

## Everything that a parallel loop over FOLDER into TARGET prints in an
## octave-cli of its own, its processes' output included.
function output = in_other_octave (folder, target)
  octave = fullfile (OCTAVE_HOME (), "bin", "octave-cli");
  code = sprintf ("addpath ('%s'); addpath ('%s'); convert_folder ('%s', '%s', 'parallel');",
                  fileparts (which ("Vorlisk")), fileparts (which ("convert_folder")),
                  folder, target);
  [status, output] = system (sprintf ("'%s' --no-gui --norc --no-history --quiet --eval \"%s\" 2>&1",
                                      octave, code));
  assert (status == 0, "the other Octave failed:\n%s", output);
endfunction

## Calls with a wrong option stop with their message before anything is
## written.
function expect_wrong_calls_stop (folder)
  target = fullfile (folder, "never");
  calls = {{"sideways"}, "HOW is 'serial' or 'parallel', not 'sideways'";
           {"parallel", "Format", "-v7.3"}, "'Format' is '-v7' or '-v6', not '-v7.3'";
           {"Format", 6}, "'Format' is '-v7' or '-v6', not a value of class double";
           {"serial", "Format"}, "'Format' needs a value, '-v7' or '-v6'";
           {"Format", "-v6", "Compress", true}, "no option 'Compress'; the option is 'Format'"};
  for k = 1:rows (calls)
    try
      convert_folder (folder, target, calls{k, 1}{:});
      error ("convert_folder_check: no error for the call %d", k);
    catch err
      assert (err.message, ["convert_folder: " calls{k, 2}]);
    end_try_catch
    assert (! exist (target, "dir"), "a call with a wrong option made the target");
  endfor
endfunction

## Writes image files that imread cannot read; returns their paths.
function files = write_unreadable_images (folder)
  files = fullfile (folder, {"cut.jpg", "empty.jpeg", "text.png"});
  ## A JPEG cut off just before its start-of-scan marker.
  bytes = jpeg_bytes (uint8 (floor (256 * rand ([16 16 3]))));
  scan = strfind (bytes, char ([255 218]));
  write_bytes (files{1}, bytes(1:scan(1) - 1));
  write_bytes (files{2}, "");
  write_bytes (files{3}, "not an image\n");
endfunction

## Writes JPEG files that imread reads with a warning that their data is
## damaged; returns their paths.
function files = write_damaged_images (folder)
  files = fullfile (folder, {"cut_in_scan.jpg", "marker_in_scan.jpg"});
  bytes = jpeg_bytes (uint8 (floor (256 * rand ([32 24 3]))));
  scan = strfind (bytes, char ([255 218]));
  ## Cut 200 bytes into the image data; and whole, with a restart marker
  ## (which a scan without restart intervals cannot hold) written over two
  ## bytes of it there.
  write_bytes (files{1}, bytes(1:scan(1) + 200));
  bytes(scan(1) + 200:scan(1) + 201) = char ([255 208]);
  write_bytes (files{2}, bytes);
  expect_reader_says (files{1}, "Premature end of JPEG file");
  expect_reader_says (files{2}, "Corrupt JPEG data");
endfunction

## Writes images that imread reads whole with a notice; returns their paths
## and EXPECTED with their pixels added.
function [files, expected] = write_noted_images (folder, expected)
  files = fullfile (folder, {"jfif_revision.jpg", "profile_notice.png"});
  ## A JPEG whose JFIF header says revision 2.01, which libjpeg does not know.
  bytes = jpeg_bytes (uint8 (floor (256 * rand ([8 8 3]))));
  jfif = strfind (bytes, ["JFIF" char(0)]);
  bytes(jfif(1) + 5) = char (2);
  write_bytes (files{1}, bytes);
  expected.jfif_revision = [];
  copyfile (fullfile (fileparts (mfilename ("fullpath")), "profile_notice.png"), files{2});
  ## The pixels of make_profile_notice_png.py.
  expected.profile_notice = cat (3, [255 0 0; 200 10 255], [0 255 0; 200 20 255],
                                 [0 0 255; 200 30 255]) / 255;
  expect_reader_says (files{1}, "unknown JFIF revision number 2.01");
  expect_reader_says (files{2}, "iCCP: known incorrect sRGB profile");
endfunction

## The bytes of a JPEG file of the 8-bit image PIXELS.
function bytes = jpeg_bytes (pixels)
  file = [tempname() ".jpg"];
  imwrite (pixels, file);
  fid = fopen (file, "r");
  bytes = fread (fid, Inf, "uint8=>char")';
  fclose (fid);
  delete (file);
endfunction

## The fixture FILE does what it is for: imread warns with WORDS.
function expect_reader_says (file, words)
  message = reader_message (file);
  assert (! isempty (strfind (message, words)), "imread of %s says '%s', not '%s'",
          file, message, words);
endfunction

function write_bytes (file, bytes)
  fid = fopen (file, "w");
  fwrite (fid, bytes, "char");
  fclose (fid);
endfunction

## Writes the images; returns, by base name, the sRGB values in [0, 1] that
## each lossless image holds (empty for the JPEG ones).
function expected = write_images (folder)
  rand ("seed", 20);
  expected = struct ();
  sizes = [1 1; 7 5; 16 16; 33 2; 3 40];
  for k = 1:rows (sizes)
    rgb = uint8 (floor (256 * rand ([sizes(k, :) 3])));
    name = sprintf ("rgb8_%d", k);
    imwrite (rgb, fullfile (folder, [name ".png"]));
    expected.(name) = double (rgb) / 255;
  endfor
  wide = uint16 (floor (65536 * rand ([9 11 3])));
  imwrite (wide, fullfile (folder, "rgb16.png"));
  expected.rgb16 = double (wide) / 65535;
  grey = uint8 (floor (256 * rand (6, 8)));
  imwrite (grey, fullfile (folder, "grey.png"));
  expected.grey = repmat (double (grey) / 255, [1 1 3]);
  ## A colour map of 8-bit levels, which the PNG file stores exactly.
  map = floor (256 * rand (16, 3)) / 255;
  index = uint8 (floor (16 * rand (5, 7)));
  imwrite (index, map, fullfile (folder, "indexed.png"));
  expected.indexed = ind2rgb (index, map);
  imwrite (uint8 (floor (256 * rand ([24 32 3]))), fullfile (folder, "photo.jpg"));
  expected.photo = [];
  imwrite (uint8 (floor (256 * rand ([8 8 3]))), fullfile (folder, "CAMERA.JPG"));
  expected.CAMERA = [];
endfunction
