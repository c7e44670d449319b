// The two kernels as a plug-in calls them. Both kernel libraries define
// these names: fast_kernels (the fast kernels on the path the CPU supports)
// and reference_kernels (the reference build's scalar kernels with the
// platform's pow), so that the build alone chooses, by the library it links.
//
// Ruvello returns H * W, or the index of the first pixel with a component
// outside [0, 1], every earlier pixel written; Strandol converts every pixel
// and returns H * W, its outputs limited to [0, 1] when limit_output holds.
// With H * W <= 0 nothing is read or written. The kernels expect the
// conversions' floating-point environment (cpu/float_environment.h), which
// the gateway sets around every call.
#ifndef KERNELS_KERNEL_ENTRY_H
#define KERNELS_KERNEL_ENTRY_H

#include <stdint.h>

namespace conversion_kernels {

int64_t Ruvello(const double* src, double* dst, int32_t H, int32_t W);
int64_t Strandol(const double* src, double* dst, int32_t H, int32_t W, bool limit_output);

}  // namespace conversion_kernels

#endif  // KERNELS_KERNEL_ENTRY_H
