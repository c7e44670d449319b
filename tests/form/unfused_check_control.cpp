// The control of check_unfused_steps.sh: a "kernel" function that the
// compiler fuses (built with -ffp-contract=fast, and -mfma on x86-64) beside
// a "power" with an explicit fused multiply-add. The check must reject this
// file.
#if defined(__x86_64__) || defined(_M_X64)
#include <immintrin.h>
#endif

namespace fixed_powers {
double ControlPower(double a, double b, double c) {
#if defined(__x86_64__) || defined(_M_X64)
  return _mm_cvtsd_f64(_mm_fmadd_sd(_mm_set_sd(a), _mm_set_sd(b), _mm_set_sd(c)));
#else
  return __builtin_fma(a, b, c);  // 64-bit Arm: one fmadd
#endif
}
}  // namespace fixed_powers

namespace fast_kernels {
double ControlStep(double a, double b, double c) { return a * b + c; }
}  // namespace fast_kernels
