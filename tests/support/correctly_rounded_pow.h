// pow(x, y) correctly rounded to double, by MPFR (libmpfr-dev): the
// reference power of the kernel tests.
#ifndef TESTS_SUPPORT_CORRECTLY_ROUNDED_POW_H
#define TESTS_SUPPORT_CORRECTLY_ROUNDED_POW_H

#include <mpfr.h>

inline double CorrectlyRoundedPow(double x, double y) {
  mpfr_t base, exponent, result;
  mpfr_inits2(160, base, exponent, result, static_cast<mpfr_ptr>(nullptr));
  mpfr_set_d(base, x, MPFR_RNDN);
  mpfr_set_d(exponent, y, MPFR_RNDN);
  mpfr_pow(result, base, exponent, MPFR_RNDN);
  double rounded = mpfr_get_d(result, MPFR_RNDN);
  mpfr_clears(base, exponent, result, static_cast<mpfr_ptr>(nullptr));
  return rounded;
}

#endif  // TESTS_SUPPORT_CORRECTLY_ROUNDED_POW_H
