// pow(x, y) correctly rounded to double, by MPFR (libmpfr-dev): the
// reference power of the kernel tests, the oracle and the hard cases.
//
// Rounded once: mpfr_pow straight to 53 bits in double's exponent range,
// then mpfr_subnormalize, which rounds a result below 2^-1022 to the
// subnormal grid from the first rounding's ternary value (the direction it
// went), so that it is the double nearest the exact power, not the nearest
// to an already rounded one. The exponent range is MPFR's per thread (a
// thread-safe build), and is restored before returning.
#ifndef TESTS_SUPPORT_CORRECTLY_ROUNDED_POW_H
#define TESTS_SUPPORT_CORRECTLY_ROUNDED_POW_H

#include <mpfr.h>

inline double CorrectlyRoundedPow(double x, double y) {
  const mpfr_exp_t emin = mpfr_get_emin();
  const mpfr_exp_t emax = mpfr_get_emax();
  // Doubles are m 2^e with m in [1/2, 1) and e in [-1073, 1024], the
  // smallest subnormal being 2^-1074 = 2^-1 2^-1073.
  mpfr_set_emin(-1073);
  mpfr_set_emax(1024);
  mpfr_t base, exponent, result;
  mpfr_inits2(53, base, exponent, result, static_cast<mpfr_ptr>(nullptr));
  mpfr_set_d(base, x, MPFR_RNDN);
  mpfr_set_d(exponent, y, MPFR_RNDN);
  const int direction = mpfr_pow(result, base, exponent, MPFR_RNDN);
  mpfr_subnormalize(result, direction, MPFR_RNDN);
  const double rounded = mpfr_get_d(result, MPFR_RNDN);  // exact: result is a double
  mpfr_clears(base, exponent, result, static_cast<mpfr_ptr>(nullptr));
  mpfr_set_emin(emin);
  mpfr_set_emax(emax);
  return rounded;
}

#endif  // TESTS_SUPPORT_CORRECTLY_ROUNDED_POW_H
