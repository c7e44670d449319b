// The host operations of the 32-bit array interface that the gateway calls
// and GNU Octave does not export, built on Octave's own mex interface, whose
// dimensions are 64-bit (mwSize). Octave itself provides the others the
// gateway uses (mxIsDouble, mxIsSparse, mxGetPr, mexErrMsgTxt).
//
// These definitions are hidden: every plug-in file carries its own copy and
// exports mexFunction alone, so they never meet a host symbol of the same
// name. They keep no state: the 32-bit dimension list lives in memory from
// mxMalloc, which Octave releases when the plug-in call ends.
#include <limits.h>

#include "gateway/messages.h"
#include "mex.h"

// The gateway passes the host's class and complexity codes as plain ints.
static_assert(mxDOUBLE_CLASS == 6 && mxREAL == 0,
              "Octave's class and complexity codes are the host's own");

#define HOST_ADAPTER_OPERATION extern "C" __attribute__((visibility("hidden")))

namespace {

// A dimension beyond the 32-bit range cannot be handed on as it is, and a
// truncated one would describe a different array. Its message comes after
// the gateway's own tests, shape included.
bool FitsInt(mwSize value) { return value <= mwSize(INT_MAX); }

// How mxGetDimensions_700 lists a dimension of 2^31 or more.
const int kDoesNotFit = -1;

}  // namespace

// The dimension list as 32-bit ints, valid until the call ends. A dimension
// that does not fit is listed as -1, which no host array has: the gateway's
// shape test still sees the array's own number of dimensions and, when the
// channel dimension is the one that does not fit, a channel count other
// than three, so a wrong shape gets the shape message; an array of the
// right shape is refused when its result is created.
HOST_ADAPTER_OPERATION const int* mxGetDimensions_700(const mxArray* array) {
  const mwSize count = mxGetNumberOfDimensions(array);
  const mwSize* wide = mxGetDimensions(array);
  if (!FitsInt(count)) mexErrMsgTxt(messages::kDimensions);
  int* narrow = static_cast<int*>(mxMalloc(sizeof(int) * size_t(count)));
  for (mwSize k = 0; k < count; ++k) { narrow[k] = FitsInt(wide[k]) ? int(wide[k]) : kDoesNotFit; }
  return narrow;
}

HOST_ADAPTER_OPERATION int mxGetNumberOfDimensions_700(const mxArray* array) {
  const mwSize count = mxGetNumberOfDimensions(array);
  if (!FitsInt(count)) mexErrMsgTxt(messages::kDimensions);
  return int(count);
}

// The gateway creates its result from the input's own dimension list, so a
// negative size is one that mxGetDimensions_700 could not list: the result
// would not have the input's shape.
HOST_ADAPTER_OPERATION mxArray* mxCreateNumericArray_700(int ndim, const int* dims, int class_id,
                                                         int complexity) {
  const mwSize count = ndim < 0 ? 0 : mwSize(ndim);
  for (mwSize k = 0; k < count; ++k) {
    if (dims[k] < 0) mexErrMsgTxt(messages::kDimensions);
  }
  mwSize* wide = static_cast<mwSize*>(mxMalloc(sizeof(mwSize) * size_t(count)));
  for (mwSize k = 0; k < count; ++k) wide[k] = mwSize(dims[k]);
  mxArray* array = mxCreateNumericArray(count, wide, mxClassID(class_id), mxComplexity(complexity));
  mxFree(wide);
  return array;
}
