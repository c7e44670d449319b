// The gateway both plug-ins share: it validates the one argument, derives the
// image geometry, creates the result array and hands both planar images to
// the plug-in's kernel. It keeps no state and allocates nothing of its own.
#ifndef GATEWAY_GATEWAY_H
#define GATEWAY_GATEWAY_H

#include <stdint.h>

#include "host_api.h"

// A kernel converts a planar image of H*W pixels (three planes of H*W
// doubles, one after another) from src into dst. src and dst never overlap.
// H and W are the host's 32-bit dimensions; kernels index in 64 bits, so
// H*W*3 may exceed the 32-bit range.
typedef void (*Kernel)(const double* src, double* dst, int32_t H, int32_t W);

// Messages shared by both plug-ins. Each ends in one line feed.
#define GATEWAY_ARGUMENT_COUNT_MESSAGE "Exactly one input argument required.\n"
#define GATEWAY_CLASS_MESSAGE "Input data has to be double.\n"
#define GATEWAY_SPARSE_MESSAGE "Input data has to be a full matrix, not a sparse one.\n"

// The shape message opens with the plug-in's kind word ("sRGB" or "Lab").
#define GATEWAY_SHAPE_MESSAGE(kind_word) \
  kind_word " input image has to be a [H, W, 3] matrix or a [H*W 3] matrix.\n"

// The whole of one plug-in call: count, class, storage, shape, create,
// convert. Every failure ends the call through mexErrMsgTxt.
void RunGateway(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[],
                const char* shape_message, Kernel kernel);

#endif  // GATEWAY_GATEWAY_H
