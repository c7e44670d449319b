// Ruvello and Strandol for any CPU: every x86-64 one, and 64-bit Arm, where
// this is the only path.
#include "lanes_scalar.h"
#include "kernel_paths.h"
#include "kernel_loops.h"

namespace fast_kernels {

int64_t RuvelloScalar(const double* src, double* dst, int64_t n) {
  return RuvelloLoop<lanes_scalar::Lanes>(src, dst, n);
}

void StrandolScalar(const double* src, double* dst, int64_t n, bool limit_output) {
  StrandolLoop<lanes_scalar::Lanes>(src, dst, n, limit_output);
}

}  // namespace fast_kernels
