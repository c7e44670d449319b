#include "gateway/gateway.h"

#include "cpu/float_environment.h"
#include "gateway/messages.h"

namespace {

// H and W from the host's dimension list: an N x 3 list of pixels (one per
// row) or an H x W x 3 image. Any other number of dimensions, or a channel
// count other than three, is not an image the kernels can take.
bool DeriveGeometry(int nd, const int* dims, int32_t* height, int32_t* width) {
  int32_t channels;
  if (nd == 2) {
    *height = dims[0];
    *width = 1;
    channels = dims[1];
  } else if (nd == 3) {
    *height = dims[0];
    *width = dims[1];
    channels = dims[2];
  } else {
    return false;
  }
  return channels == 3;
}

}  // namespace

void RunGateway(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[],
                const char* shape_message, Kernel kernel) {
  // The result always goes to slot 0, which the host provides even when the
  // user asked for no result.
  (void)nlhs;

  // The count comes first: prhs[0] may not exist.
  if (nrhs != 1) mexErrMsgTxt(messages::kArgumentCount);
  const mxArray* input = prhs[0];

  if (!mxIsDouble(input)) mexErrMsgTxt(messages::kClass);
  if (mxIsSparse(input)) mexErrMsgTxt(messages::kSparse);

  const int* dims = mxGetDimensions_700(input);
  const int nd = mxGetNumberOfDimensions_700(input);
  int32_t height = 0;
  int32_t width = 0;
  if (!DeriveGeometry(nd, dims, &height, &width)) mexErrMsgTxt(shape_message);

  const double* source = mxGetPr(input);
  // The result takes the input's own dimension list, so its shape is always
  // exactly the input's.
  plhs[0] = mxCreateNumericArray_700(nd, dims, kHostDoubleClass, kHostRealComplexity);
  double* destination = mxGetPr(plhs[0]);

  // The host's environment is back before the call returns or the range
  // message ends it (mexErrMsgTxt does not return).
  const float_environment::HostState host = float_environment::EnterConversionEnvironment();
  const int64_t converted = kernel(source, destination, height, width);
  float_environment::RestoreHostEnvironment(host);
  if (converted < int64_t(height) * int64_t(width)) mexErrMsgTxt(messages::kRange);
}
