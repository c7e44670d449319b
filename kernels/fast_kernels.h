// The fast kernels: Ruvello and Strandol with the correctly rounded powers,
// vectorised. Each path (one per instruction set; kernel_paths.h) gives the
// same bits as every other; the result differs from the platform-pow
// reference kernels only in the last bits that the powers' rounding decides.
//
// A plain library: nothing here knows the host. The kernels expect the
// conversions' floating-point environment (cpu/float_environment.h), which
// the gateway sets around every call.
#ifndef KERNELS_FAST_KERNELS_H
#define KERNELS_FAST_KERNELS_H

#include <stdint.h>

#include "cpu/cpu_path.h"

namespace fast_kernels {

// The kernels as the gateway calls them, on the path ChooseKernelPath gives
// (a 1-pixel call on the narrowest path of at least 3 lanes, whose register
// holds all of a lone pixel's work: fast_kernels.cpp). Ruvello returns H * W, or the index of the first pixel with a component
// outside [0, 1], every earlier pixel written; Strandol converts every pixel
// and returns H * W. With H * W <= 0 nothing is read or written.
int64_t RuvelloFast(const double* src, double* dst, int32_t H, int32_t W);
int64_t StrandolFast(const double* src, double* dst, int32_t H, int32_t W, bool limit_output);

// The one place that chooses a path: the best this CPU supports. The CPU is
// asked on the first call of the process and the answer kept (the kernels'
// only state between calls).
cpu_path::Path ChooseKernelPath();

}  // namespace fast_kernels

#endif  // KERNELS_FAST_KERNELS_H
