// The plug-ins' kernels in the reference build: the scalar kernels with the
// platform's pow.
#include "kernels/kernel_entry.h"
#include "kernels/reference/reference_kernels.h"

namespace conversion_kernels {

int64_t Ruvello(const double* src, double* dst, int32_t H, int32_t W) {
  return reference_kernels::RuvelloReference(src, dst, H, W);
}

int64_t Strandol(const double* src, double* dst, int32_t H, int32_t W, bool limit_output) {
  return reference_kernels::StrandolReference(src, dst, H, W, limit_output);
}

}  // namespace conversion_kernels
