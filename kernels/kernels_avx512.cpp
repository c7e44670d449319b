// Ruvello and Strandol for AVX-512 F/DQ (compiled with -mavx512f -mavx512dq).
#include "lanes_avx512.h"
#include "kernel_paths.h"
#include "kernel_loops.h"

namespace fast_kernels {

int64_t RuvelloAvx512(const double* src, double* dst, int64_t n) {
  return RuvelloLoop<lanes_avx512::Lanes>(src, dst, n);
}

void StrandolAvx512(const double* src, double* dst, int64_t n, bool limit_output) {
  StrandolLoop<lanes_avx512::Lanes>(src, dst, n, limit_output);
}

}  // namespace fast_kernels
