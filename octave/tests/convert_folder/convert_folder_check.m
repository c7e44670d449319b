## convert_folder_check ()
## convert_folder_check ("no parallel package")
##
## demo/convert_folder.m over a folder of generated images: the serial loop
## writes each image's Vorlisk result, and parcellfun (Octave's parallel
## package, one process per core) writes the same bits. The folder holds ten
## images (8- and 16-bit RGB, grey, indexed, JPEG, a capital .JPG, a single
## pixel), a file that is no image, and three image files that imread cannot
## read (a JPEG cut short before its image data, an empty .jpeg, a text file
## named .png). In each target folder a stale .mat file of each unreadable
## image waits, and a folder in place of one good image's .mat file makes
## save fail. Serially and in parallel alike, every other image is written,
## each failing one is listed with its reason (imread's or save's own
## message) and warned about exactly once, and none of them has a .mat file.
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
    ## A good image whose .mat file save cannot write.
    blocked = "rgb8_2";
    failing = sort ([unreadable, {fullfile(folder, [blocked ".png"])}]);

    names = sort (fieldnames (expected))';
    converted = names(! strcmp (names, blocked));
    runs = {"serial", "parallel"};
    written = cell (size (runs));
    for r = 1:numel (runs)
      how = runs{r};
      target = fullfile (folder, how);
      prepare_target (target, unreadable, blocked);
      ## What imread and save say about the failing files, and so what
      ## convert_folder has to pass on.
      reasons = cellfun (@(file) reason_for (file, target), failing,
                         "UniformOutput", false);

      output = evalc ("[written{r}, failed] = convert_folder (folder, target, how);");

      assert (strrep (written{r}, [target filesep], ""), strcat (converted, ".mat"));
      mats = dir (fullfile (target, "*.mat"));
      assert (isequal (sort ({mats(! [mats.isdir]).name}), strcat (converted, ".mat")),
              "%s: the .mat files in the target are not exactly the written ones", how);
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
              "%s: parcellfun's bits differ from the serial loop's", converted{k});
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
    prepare_target (quiet_target, unreadable, blocked);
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
      printf ("convert_folder: parcellfun over %d processes gives the serial loop's bits; ",
              nproc ());
    endif
    printf ("%d images written, %d failing ones listed and warned about once each\n",
            numel (serial), numel (failing));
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
## an old .mat file of each of UNREADABLE, and a folder named BLOCKED.mat,
## where save cannot write.
function prepare_target (target, unreadable, blocked)
  mkdir (target);
  lab = zeros (1, 3);
  for k = 1:numel (unreadable)
    [~, name] = fileparts (unreadable{k});
    save ("-v7", fullfile (target, [name ".mat"]), "lab");
  endfor
  mkdir (fullfile (target, [blocked ".mat"]));
endfunction

## The message with which reading FILE, or saving its result in TARGET,
## fails.
function reason = reason_for (file, target)
  try
    imread (file);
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

## Writes image files that imread cannot read; returns their paths.
function files = write_unreadable_images (folder)
  files = fullfile (folder, {"cut.jpg", "empty.jpeg", "text.png"});
  ## A JPEG cut off just before its start-of-scan marker.
  whole = [tempname() ".jpg"];
  imwrite (uint8 (floor (256 * rand ([16 16 3]))), whole);
  fid = fopen (whole, "r");
  bytes = fread (fid, Inf, "uint8=>char")';
  fclose (fid);
  delete (whole);
  scan = strfind (bytes, char ([255 218]));
  write_bytes (files{1}, bytes(1:scan(1) - 1));
  write_bytes (files{2}, "");
  write_bytes (files{3}, "not an image\n");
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
