// Ruvello and Strandol for any x86-64 CPU.
#include "lanes_scalar.h"
#include "fast_kernels.h"
#include "kernel_loops.h"

namespace fast_kernels {

void RuvelloScalar(const double* src, double* dst, int64_t n) {
  RuvelloLoop<lanes_scalar::Lanes>(src, dst, n);
}

void StrandolScalar(const double* src, double* dst, int64_t n, bool limit_output) {
  StrandolLoop<lanes_scalar::Lanes>(src, dst, n, limit_output);
}

}  // namespace fast_kernels
