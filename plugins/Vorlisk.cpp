// Vorlisk: gamma-encoded sRGB in [0, 1] to CIE 1976 L*a*b*.
//
// The conversion itself (constants, order of operations, branches) is the
// scalar kernel in kernels/reference/reference_kernels.h. The plug-in runs
// the kernel library it is linked with (kernels/kernel_entry.h): the fast
// kernels, which perform the same steps several pixels at a time with
// correctly rounded powers, or in the reference build (CMake option
// COLOUR_REFERENCE_POW) the scalar kernel with the platform's pow.
#include "gateway/gateway.h"
#include "gateway/messages.h"
#include "kernels/kernel_entry.h"

// The kernel Ruvello, conversion_kernels::Ruvello of the kernel library
// linked, makes one pass in pixel order. It stops at the first pixel with a
// component outside [0, 1] (infinities included, NaN and -0.0 not), every
// earlier pixel written, and returns that pixel's index; the gateway then
// ends the call with the range message.
void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  RunGateway(nlhs, plhs, nrhs, prhs, messages::kVorliskShape, conversion_kernels::Ruvello);
}
