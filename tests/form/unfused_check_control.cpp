// The control of check_unfused_steps.sh: a "kernel" function that the
// compiler fuses (built with -mfma -ffp-contract=fast) beside a "power" with
// an explicit fused multiply-add. The check must reject this file.
#include <immintrin.h>

namespace fixed_powers {
double ControlPower(double a, double b, double c) {
  return _mm_cvtsd_f64(_mm_fmadd_sd(_mm_set_sd(a), _mm_set_sd(b), _mm_set_sd(c)));
}
}  // namespace fixed_powers

namespace fast_kernels {
double ControlStep(double a, double b, double c) { return a * b + c; }
}  // namespace fast_kernels
