// Ruvello and Strandol for any x86-64 CPU.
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
