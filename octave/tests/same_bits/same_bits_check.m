## same_bits_check (record, mex_folder)
##
## The Octave plug-ins give the bits of the Linux .mexa64 files. RECORD is
## what the x86-64 build writes (tests/bits/architecture_bits.cpp): each V
## line an sRGB pixel and Vorlisk's result through Vorlisk.mexa64, each T
## line an L*a*b* pixel and Tamberin's unlimited and limited results, every
## value as the 16 hexadecimal digits of its bits; among the pixels runs of
## special ones (0, -0, 1, the thresholds and their neighbours, subnormals,
## NaN, and for L*a*b* infinities and huge values). The Vorlisk and Tamberin
## that Octave finds first (the .oct files) and the .mex files of MEX_FOLDER
## (copied under other names, so that both can be called in one process)
## convert every pixel in one call as an N-by-3 list and as an image, and
## the first pixels in calls of every size from 1 to 40 pixels; every result
## must have the recorded bits.
function same_bits_check (record, mex_folder)
  lines = strsplit (fileread (record), "\n");
  [srgb, lab_of_srgb] = section (lines, "V", 6);
  [lab, rgb_of_lab] = section (lines, "T", 9);
  rgb_of_lab = rgb_of_lab(:, 1:3);  # Linux's Tamberin is not limited

  renamed = tempname ();
  mkdir (renamed);
  unwind_protect
    for name = {"Vorlisk", "Tamberin"}
      copyfile (fullfile (mex_folder, [name{1} ".mex"]), fullfile (renamed, [name{1} "Mex.mex"]));
    endfor
    addpath (renamed);
    for name = {"Vorlisk", "Tamberin"}
      assert (strcmp (which (name{1})(end-3:end), ".oct"), "%s is %s", name{1}, which (name{1}));
    endfor
    plugins = {"Vorlisk .oct", @Vorlisk, srgb, lab_of_srgb;
               "Vorlisk .mex", @VorliskMex, srgb, lab_of_srgb;
               "Tamberin .oct", @Tamberin, lab, rgb_of_lab;
               "Tamberin .mex", @TamberinMex, lab, rgb_of_lab};
    for p = 1:rows (plugins)
      [what, fn, inputs, expected] = plugins{p, :};
      expect_bits (what, "one list", fn (inputs), expected);
      image = reshape (inputs, 64, [], 3);
      expect_bits (what, "one image", reshape (fn (image), [], 3), expected);
      for n = 1:40
        expect_bits (what, sprintf ("%d pixels", n), fn (inputs(1:n, :)), expected(1:n, :));
      endfor
      printf ("%s: the .mexa64 file's bits for %d pixels\n", what, rows (inputs));
    endfor
  unwind_protect_cleanup
    rmpath (renamed);
    clear VorliskMex TamberinMex;
    confirm_recursive_rmdir (false, "local");
    rmdir (renamed, "s");
  end_unwind_protect
endfunction

## The inputs (the first three values of each KIND line) and the results
## (the rest) of the record's lines of one kind, with COUNT values each.
function [inputs, results] = section (lines, kind, count)
  chosen = lines(strncmp (lines, [kind " "], 2));
  assert (! isempty (chosen), "no %s lines in the record", kind);
  digits = regexp (strjoin (chosen, " "), "[0-9a-f]{16}", "match");
  assert (numel (digits) == count * numel (chosen), "%s lines of another length", kind);
  values = reshape (hex2num (char (digits)), count, [])';
  inputs = values(:, 1:3);
  results = values(:, 4:end);
endfunction

function expect_bits (what, call, observed, expected)
  assert (size (observed), size (expected));
  differs = find (any (typecast (observed(:), "uint64") != typecast (expected(:), "uint64"), 2), 1);
  if (! isempty (differs))
    error ("%s, %s: element %d is %s, the .mexa64 file's is %s", what, call, differs,
           num2hex (observed(differs)), num2hex (expected(differs)));
  endif
endfunction
