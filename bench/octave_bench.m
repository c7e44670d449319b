## octave_bench (oct_folder, mex_folder, output, rounds, sizes)
##
## Times Vorlisk and Tamberin as an Octave user calls them, through the
## Octave-native plug-ins (the .oct files of OCT_FOLDER) and through Octave's
## mex interface (the .mex files of MEX_FOLDER), and Octave's own img * 1.5
## on the same image, the least a call that returns a new array of that size
## costs in this host. Each image is SIZE-by-SIZE-by-3 (SIZES, default 1, 64,
## 512, 2048 and 4096; 1 is one pixel) of random sRGB values, and Tamberin
## converts Vorlisk's result of it. A round times every variant once at each
## size, the variants in turn, their order reversed every other round;
## a variant's time is the best of ROUNDS (default 8) and its spread the
## median's excess over the best. A time is that of a batch of calls, as
## many as take about 20 ms (one call for the large images), divided by the
## calls. Writes one line per variant and size to OUTPUT (comma-separated:
## what, pixels, best and median ns per pixel) and prints the table.
##
## The .mex files are copied under other names (VorliskMex, TamberinMex)
## into a temporary folder, so that both kinds can be called in one process.
function octave_bench (oct_folder, mex_folder, output, rounds = 8, sizes = [1 64 512 2048 4096])
  if (mod (rounds, 2) != 0)
    error ("octave_bench: an even number of rounds, so that each order runs as often");
  endif
  renamed = tempname ();
  mkdir (renamed);
  unwind_protect
    for name = {"Vorlisk", "Tamberin"}
      copyfile (fullfile (mex_folder, [name{1} ".mex"]), fullfile (renamed, [name{1} "Mex.mex"]));
    endfor
    addpath (oct_folder);
    addpath (renamed);
    for name = {"Vorlisk", "Tamberin"}
      if (! strcmp (which (name{1}), fullfile (oct_folder, [name{1} ".oct"])))
        error ("octave_bench: %s is '%s', not the .oct file of %s", name{1}, which (name{1}),
               oct_folder);
      endif
    endfor
    results = measure (rounds, sizes);
  unwind_protect_cleanup
    rmpath (renamed);
    clear VorliskMex TamberinMex;
    confirm_recursive_rmdir (false, "local");
    rmdir (renamed, "s");
  end_unwind_protect

  fid = fopen (output, "w");
  for r = 1:numel (results)
    fprintf (fid, "%s,%d,%.4f,%.4f\n", results(r).what, results(r).pixels, results(r).best,
             results(r).median);
  endfor
  fclose (fid);
  for r = 1:numel (results)
    printf ("%-16s %9d px  best %8.2f ns/px  median %8.2f\n", results(r).what,
            results(r).pixels, results(r).best, results(r).median);
  endfor
endfunction

function results = measure (rounds, sizes)
  variants = {"Vorlisk .oct", "Vorlisk .mex", "Tamberin .oct", "Tamberin .mex", "img * 1.5"};
  rand ("state", 1);
  times = zeros (numel (variants), numel (sizes), rounds);
  for s = 1:numel (sizes)
    img = rand (sizes(s), sizes(s), 3);
    lab = Vorlisk (img);
    assert (isequal (lab, VorliskMex (img)) && isequal (Tamberin (lab), TamberinMex (lab)));
    pixels = sizes(s) ^ 2;
    calls = max (1, round (20e6 / (pixels * 30 + 2000)));
    for round_index = 1:rounds
      order = 1:numel (variants);
      if (mod (round_index, 2) == 0)
        order = fliplr (order);
      endif
      for v = order
        times(v, s, round_index) = batch_time (v, img, lab, calls) / pixels;
      endfor
    endfor
  endfor
  results = struct ("what", {}, "pixels", {}, "best", {}, "median", {});
  for v = 1:numel (variants)
    for s = 1:numel (sizes)
      per_round = squeeze (times(v, s, :));
      results(end+1) = struct ("what", variants{v}, "pixels", sizes(s) ^ 2,
                               "best", min (per_round) * 1e9, "median", median (per_round) * 1e9);
    endfor
  endfor
endfunction

## Seconds per call of CALLS calls of variant V, each result kept until the
## next call replaces it, as a user's variable holds it. Each variant has a
## loop of its own, so that no function handle's cost joins the calls'.
function seconds = batch_time (v, img, lab, calls)
  result = [];
  start = tic ();
  switch (v)
    case 1
      for k = 1:calls
        result = Vorlisk (img);
      endfor
    case 2
      for k = 1:calls
        result = VorliskMex (img);
      endfor
    case 3
      for k = 1:calls
        result = Tamberin (lab);
      endfor
    case 4
      for k = 1:calls
        result = TamberinMex (lab);
      endfor
    case 5
      for k = 1:calls
        result = img * 1.5;
      endfor
  endswitch
  seconds = toc (start) / calls;
endfunction
