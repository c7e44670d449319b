// Tamberin: CIE 1976 L*a*b* to gamma-encoded sRGB.
//
// The conversion itself (constants, order of operations, branches) is the
// scalar kernel in kernels/reference/reference_kernels.h. The plug-in runs
// the kernel library it is linked with (kernels/kernel_entry.h): the fast
// kernels, which perform the same steps several pixels at a time with
// correctly rounded powers, or in the reference build (CMake option
// COLOUR_REFERENCE_POW) the scalar kernel with the platform's pow.
//
// The Windows and macOS builds limit every output to [0, 1]; the Linux build
// writes the encoded values as they are. A build can choose explicitly with
// TAMBERIN_LIMIT_OUTPUT=0 or 1.
#include "gateway/gateway.h"
#include "gateway/messages.h"
#include "kernels/kernel_entry.h"

#ifndef TAMBERIN_LIMIT_OUTPUT
#if defined(_WIN32) || defined(__APPLE__)
#define TAMBERIN_LIMIT_OUTPUT 1
#else
#define TAMBERIN_LIMIT_OUTPUT 0
#endif
#endif

// Every pixel converts: returns H * W.
int64_t Strandol(const double* src, double* dst, int32_t H, int32_t W) {
  return conversion_kernels::Strandol(src, dst, H, W, TAMBERIN_LIMIT_OUTPUT != 0);
}

void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  RunGateway(nlhs, plhs, nrhs, prhs, messages::kTamberinShape, Strandol);
}
