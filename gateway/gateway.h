// The gateway both plug-ins share: it validates the one argument, derives the
// image geometry, creates the result array, runs the plug-in's kernel in the
// conversions' floating-point environment and turns the kernel's outcome
// into the host's error when it stopped at a pixel out of range. It keeps no
// state and allocates nothing of its own.
#ifndef GATEWAY_GATEWAY_H
#define GATEWAY_GATEWAY_H

#include <stdint.h>

#include "hostapi/host_api.h"

// A kernel converts a planar image of H*W pixels (three planes of H*W
// doubles, one after another) from src into dst, in pixel order. It returns
// the number of pixels it converted: all H*W of them, or the index of the
// first pixel it refused (a component out of range), every earlier pixel
// written. src and dst never overlap. H and W are the host's 32-bit
// dimensions; kernels index in 64 bits, so H*W*3 may exceed the 32-bit range.
typedef int64_t (*Kernel)(const double* src, double* dst, int32_t H, int32_t W);

// The whole of one plug-in call: count, class, storage, shape, create,
// convert. Every failure ends the call through mexErrMsgTxt, with the
// host's floating-point environment as the call found it.
void RunGateway(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[],
                const char* shape_message, Kernel kernel);

#endif  // GATEWAY_GATEWAY_H
