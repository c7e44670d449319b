// The reference kernels with the platform's power function.
#include "kernels/reference/reference_kernels.h"

#include "kernels/reference/platform_pow.h"

namespace reference_kernels {
namespace {

// Wrapped because the kernels' template argument must be one constant function, while pow itself
// may be overloaded or imported.
double PlatformPow(double base, double exponent) { return pow(base, exponent); }

}  // namespace

// Channels are planar: with H = 2, W = 3, pixel 0 is src[0], src[6], src[12].
int64_t RuvelloReference(const double* src, double* dst, int32_t H, int32_t W) {
  return Ruvello<PlatformPow>(src, dst, H, W);
}

// An empty image returns 0 before any pow call.
int64_t StrandolReference(const double* src, double* dst, int32_t H, int32_t W, bool limit_output) {
  return Strandol<PlatformPow>(src, dst, H, W, limit_output);
}

}  // namespace reference_kernels
