## float_environment_check ()
##
## The Octave plug-ins convert as in the default floating-point environment
## whatever rounding mode, flush-to-zero or denormals-are-zero setting the
## Octave process is in, and give the process its MXCSR back exactly as it
## was, after a successful call and after a call that ends with a message.
## Needs the set_mxcsr helper and the plug-ins on the path. (Unmasked
## exceptions are left out: Octave's own interpreter would trip over them
## between the calls.)
function float_environment_check ()
  default = hex2dec ("1F80");
  environments = struct ("name", {"upward", "downward", "toward zero", "flush-to-zero", ...
                                  "denormals-are-zero", "both, and upward"},
                         "mxcsr", num2cell (hex2dec ({"5F80"; "3F80"; "7F80"; "9F80"; "1FC0"; "DFC0"}))');
  precision_flag = hex2dec ("20");  # a status flag raised before the call must survive it

  rand ("seed", 7);
  rgb = [rand(61, 3); NaN 0.5 0.5; 1e-310 0.2 1; 0 0 0; 1 1 1; 0.03928 0 4.9e-324];
  lab = [rand(61, 3) .* [130 300 300] - [15 150 150]; NaN 0 0; 1e-310 -1e-310 0;
         Inf 0 0; 50 1e200 0; 7.9996247999999985 0 0];
  bad = [rgb; 0.5 0.5 2];
  calls = {@Vorlisk, rgb; @Tamberin, lab; @Tamberin, lab(1:3, :)};

  set_mxcsr (default);
  expected = cellfun (@(f, x) f (x), calls(:, 1), calls(:, 2), "UniformOutput", false);
  for e = environments
    host = e.mxcsr + precision_flag;
    for k = 1:rows (calls)
      set_mxcsr (host);
      got = calls{k, 1} (calls{k, 2});
      after = set_mxcsr (default);
      if (after != host)
        error ("%s: MXCSR 0x%X after %s, 0x%X before", e.name, after,
               func2str (calls{k, 1}), host);
      endif
      if (! isequal (typecast (got(:), "uint64"), typecast (expected{k}(:), "uint64")))
        error ("%s: %s differs from its result in the default environment", e.name,
               func2str (calls{k, 1}));
      endif
    endfor
    set_mxcsr (host);
    try
      Vorlisk (bad);
      set_mxcsr (default);
      error ("%s: Vorlisk accepted a component of 2", e.name);
    catch err
      after = set_mxcsr (default);
      if (isempty (strfind (err.message, "interval [0 1]")))
        rethrow (err);
      endif
      if (after != host)
        error ("%s: MXCSR 0x%X after the range message, 0x%X before", e.name, after, host);
      endif
    end_try_catch
    printf ("%-20s same bits, MXCSR kept\n", e.name);
  endfor
endfunction
