// The plug-ins' kernels in the fast build: the fast kernels.
#include "kernels/fast_kernels.h"
#include "kernels/kernel_entry.h"

namespace conversion_kernels {

int64_t Ruvello(const double* src, double* dst, int32_t H, int32_t W) {
  return fast_kernels::RuvelloFast(src, dst, H, W);
}

int64_t Strandol(const double* src, double* dst, int32_t H, int32_t W, bool limit_output) {
  return fast_kernels::StrandolFast(src, dst, H, W, limit_output);
}

}  // namespace conversion_kernels
