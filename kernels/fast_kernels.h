// The fast kernels: Ruvello and Strandol with the correctly rounded powers,
// vectorised, as the plug-ins call them in the fast build
// (conversion_kernels::Ruvello and ::Strandol of kernel_entry.h, defined in
// fast_kernels.cpp). Each path (one per instruction set; kernel_paths.h)
// gives the same bits as every other; the result differs from the
// platform-pow reference kernels only in the last bits that the powers'
// rounding decides.
//
// A plain library: nothing here knows the host. The kernels expect the
// conversions' floating-point environment (cpu/float_environment.h), which
// the gateway sets around every call.
#ifndef KERNELS_FAST_KERNELS_H
#define KERNELS_FAST_KERNELS_H

#include <stdint.h>

#include "cpu/cpu_path.h"

namespace fast_kernels {

// The one place that chooses a path: the best this CPU supports. The CPU is
// asked on the first call of the process and the answer kept (the kernels'
// only state between calls).
cpu_path::Path ChooseKernelPath();

}  // namespace fast_kernels

#endif  // KERNELS_FAST_KERNELS_H
