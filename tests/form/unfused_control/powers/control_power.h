// The control's "power", in a folder named powers/ as the real powers are:
// one explicit fused multiply-add, which the check must accept wherever it
// is inlined.
#ifndef TESTS_FORM_UNFUSED_CONTROL_POWERS_CONTROL_POWER_H
#define TESTS_FORM_UNFUSED_CONTROL_POWERS_CONTROL_POWER_H

#if defined(__x86_64__) || defined(_M_X64)
#include <immintrin.h>
#endif

inline double ControlPower(double a, double b, double c) {
#if defined(__x86_64__) || defined(_M_X64)
  return _mm_cvtsd_f64(_mm_fmadd_sd(_mm_set_sd(a), _mm_set_sd(b), _mm_set_sd(c)));
#else
  return __builtin_fma(a, b, c);  // 64-bit Arm: one fmadd
#endif
}

#endif  // TESTS_FORM_UNFUSED_CONTROL_POWERS_CONTROL_POWER_H
