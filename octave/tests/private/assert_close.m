## assert_close (observed, expected, tolerance)
##
## Checks that OBSERVED has EXPECTED's size and class and that every element
## is within TOLERANCE of it (scaled by the expected value where that exceeds
## one), NaN where EXPECTED is NaN. The default tolerance, 1e-12, allows for a
## power function that differs from glibc's in the last bits.
function assert_close (observed, expected, tolerance = 1e-12)
  assert (size (observed), size (expected));
  assert (class (observed), class (expected));
  assert (isnan (observed), isnan (expected));
  known = ! isnan (expected);
  error_size = abs (observed(known) - expected(known));
  allowed = tolerance * max (1, abs (expected(known)));
  assert (all (error_size <= allowed), "largest difference %g",
          max ([0; error_size(:)]));
endfunction
