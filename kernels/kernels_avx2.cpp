// Ruvello and Strandol for AVX2 and FMA (compiled with -mavx2 -mfma).
#include "lanes_avx2.h"
#include "kernel_paths.h"
#include "kernel_loops.h"

namespace fast_kernels {

int64_t RuvelloAvx2(const double* src, double* dst, int64_t n) {
  return RuvelloLoop<lanes_avx2::Lanes>(src, dst, n);
}

void StrandolAvx2(const double* src, double* dst, int64_t n, bool limit_output) {
  StrandolLoop<lanes_avx2::Lanes>(src, dst, n, limit_output);
}

}  // namespace fast_kernels
