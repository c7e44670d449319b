// The host operations of the 32-bit array interface that the gateway calls
// and GNU Octave does not export, built on Octave's own mex interface, whose
// dimensions are 64-bit (mwSize). Octave itself provides the others the
// gateway uses (mxIsDouble, mxIsSparse, mxGetPr, mexErrMsgTxt).
//
// These definitions are hidden: every plug-in file carries its own copy and
// exports mexFunction alone, so they never meet a host symbol of the same
// name. They keep no state: the 32-bit dimension list lives in memory from
// mxMalloc, which Octave releases when the plug-in call ends.
#include "gateway/messages.h"
#include "mex.h"
#include "octave/dimension_rule.h"

// The gateway passes the host's class and complexity codes as plain ints.
static_assert(mxDOUBLE_CLASS == 6 && mxREAL == 0,
              "Octave's class and complexity codes are the host's own");

#define HOST_ADAPTER_OPERATION extern "C" __attribute__((visibility("hidden")))

// The dimension list as 32-bit ints (octave/dimension_rule.h), valid until
// the call ends.
HOST_ADAPTER_OPERATION const int* mxGetDimensions_700(const mxArray* array) {
  const mwSize count = mxGetNumberOfDimensions(array);
  const mwSize* wide = mxGetDimensions(array);
  if (count > mwSize(INT_MAX)) mexErrMsgTxt(messages::kDimensions);
  int* narrow = static_cast<int*>(mxMalloc(sizeof(int) * size_t(count)));
  for (mwSize k = 0; k < count; ++k) narrow[k] = dimension_rule::Listed(wide[k]);
  return narrow;
}

HOST_ADAPTER_OPERATION int mxGetNumberOfDimensions_700(const mxArray* array) {
  const mwSize count = mxGetNumberOfDimensions(array);
  if (count > mwSize(INT_MAX)) mexErrMsgTxt(messages::kDimensions);
  return int(count);
}

// The gateway creates its result from the input's own dimension list, so a
// dimension that mxGetDimensions_700 could not list would give the result
// another shape than the input's.
HOST_ADAPTER_OPERATION mxArray* mxCreateNumericArray_700(int ndim, const int* dims, int class_id,
                                                         int complexity) {
  const mwSize count = ndim < 0 ? 0 : mwSize(ndim);
  for (mwSize k = 0; k < count; ++k) {
    if (dimension_rule::DidNotFit(dims[k])) mexErrMsgTxt(messages::kDimensions);
  }
  mwSize* wide = static_cast<mwSize*>(mxMalloc(sizeof(mwSize) * size_t(count)));
  for (mwSize k = 0; k < count; ++k) wide[k] = mwSize(dims[k]);
  mxArray* array = mxCreateNumericArray(count, wide, mxClassID(class_id), mxComplexity(complexity));
  mxFree(wide);
  return array;
}
