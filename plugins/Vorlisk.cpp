// Vorlisk: gamma-encoded sRGB in [0, 1] to CIE 1976 L*a*b*.
//
// The conversion itself (constants, order of operations, branches) is the
// scalar kernel in kernels/reference/reference_kernels.h. The plug-in runs
// the fast kernel, which performs the same steps several pixels at a time
// with correctly rounded powers; the reference build (CMake option
// COLOR_REFERENCE_POW) runs the scalar kernel with the platform's pow.
#include "gateway.h"
#include "messages.h"

#if COLOR_REFERENCE_POW
#include "reference_kernels.h"
#else
#include "fast_kernels.h"
#endif

// One pass in pixel order. It stops at the first pixel with a component
// outside [0, 1] (infinities included, NaN and -0.0 not), every earlier
// pixel written, and returns that pixel's index; the gateway then ends the
// call with the range message.
int64_t Ruvello(const double* src, double* dst, int32_t H, int32_t W) {
#if COLOR_REFERENCE_POW
  return reference_kernels::RuvelloReference(src, dst, H, W);
#else
  return fast_kernels::RuvelloFast(src, dst, H, W);
#endif
}

void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  RunGateway(nlhs, plhs, nrhs, prhs, messages::kVorliskShape, Ruvello);
}
