## error_paths_check ()
##
## Ends calls of both plug-ins in every message they have, several times
## each, among them the range message after the result of a large image was
## made (its block above glibc's mmap threshold) and after a small one, and
## the dimension message; then converts once. Run under valgrind's memcheck,
## which must find no error in the plug-in files and no block lost from
## them: every error path frees the call's result. Needs the plug-ins on the
## path.
function error_paths_check ()
  range = "interval [0 1]";
  large = rand (2100, 2100, 3);
  large(end) = 2;
  small = rand (20, 30, 3);
  small(end) = -1;
  calls = {"Vorlisk", {large}, range; "Vorlisk", {small}, range;
           "Vorlisk", {}, "Exactly one"; "Tamberin", {1, 2}, "Exactly one";
           "Vorlisk", {single([0 0 0])}, "double"; "Tamberin", {int8([0 0 0])}, "double";
           "Vorlisk", {sparse([1 1 1])}, "sparse"; "Tamberin", {zeros(3, 5)}, "[H, W, 3]";
           "Vorlisk", {zeros(0, 2^31, 3)}, "32-bit"; "Tamberin", {zeros(2^31, 0, 3)}, "32-bit"};
  for repeat = 1:3
    for c = 1:rows (calls)
      [name, args, expected] = calls{c, :};
      try
        feval (name, args{:});
        error ("error_paths_check: %s returned", name);
      catch err
        if (isempty (strfind (err.message, expected)))
          rethrow (err);
        endif
      end_try_catch
    endfor
  endfor
  lab = Vorlisk (rand (300, 200, 3));
  rgb = Tamberin (lab);
  printf ("error_paths_check: %d failing calls, each with its message\n", 3 * rows (calls));
endfunction
