// The reference kernels with the platform's power function.
#include "reference_kernels.h"

#include "platform_pow.h"

namespace reference_kernels {
namespace {

double PlatformPow(double base, double exponent) { return pow(base, exponent); }

}  // namespace

void RuvelloReference(const double* src, double* dst, int32_t H, int32_t W) {
  Ruvello<PlatformPow>(src, dst, H, W);
}

void StrandolReference(const double* src, double* dst, int32_t H, int32_t W, bool limit_output) {
  Strandol<PlatformPow>(src, dst, H, W, limit_output);
}

}  // namespace reference_kernels
