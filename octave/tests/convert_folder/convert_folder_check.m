## convert_folder_check ()
##
## demo/convert_folder.m over a folder of generated images: the serial loop
## writes each image's Vorlisk result, and parcellfun (Octave's parallel
## package, one process per core) writes the same bits. The folder holds ten
## images (8- and 16-bit RGB, grey, indexed, JPEG, a capital .JPG, a single
## pixel) and a file that is no image. The caller puts the plug-ins and
## demo/ on the path.
function convert_folder_check ()
  folder = tempname ();
  mkdir (folder);
  unwind_protect
    expected = write_images (folder);
    fid = fopen (fullfile (folder, "notes.txt"), "w");
    fputs (fid, "not an image\n");
    fclose (fid);

    serial = convert_folder (folder, fullfile (folder, "serial"));
    parallel = convert_folder (folder, fullfile (folder, "parallel"), "parallel");

    names = sort (fieldnames (expected))';
    assert (strrep (serial, [fullfile(folder, "serial") filesep], ""),
            strcat (names, ".mat"));
    assert (numel (parallel), numel (serial));
    for k = 1:numel (serial)
      one = load (serial{k});
      other = load (parallel{k});
      assert (size (other.lab), size (one.lab));
      assert (isequal (typecast (other.lab(:), "uint64"), typecast (one.lab(:), "uint64")),
              "%s: parcellfun's bits differ from the serial loop's", names{k});
      known = expected.(names{k});
      if (! isempty (known))
        assert (isequal (typecast (one.lab(:), "uint64"), typecast (Vorlisk (known)(:), "uint64")),
                "%s: not Vorlisk of the image's pixels", names{k});
      endif
    endfor
    printf ("convert_folder: %d images, parcellfun over %d processes gives the serial loop's bits\n",
            numel (serial), nproc ());
  unwind_protect_cleanup
    confirm_recursive_rmdir (false, "local");
    rmdir (folder, "s");
  end_unwind_protect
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
