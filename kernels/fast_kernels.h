// The fast kernels: Ruvello and Strandol with the correctly rounded powers,
// vectorised. Each path (scalar, AVX2, AVX-512) gives the same bits as every
// other; the result differs from the platform-pow reference kernels only in
// the last bits that the powers' rounding decides.
#ifndef KERNELS_FAST_KERNELS_H
#define KERNELS_FAST_KERNELS_H

#include <stdint.h>

#include "cpu_path.h"

namespace fast_kernels {

// The kernels as the gateway calls them: the path is chosen by
// ChooseKernelPath on every call.
void RuvelloFast(const double* src, double* dst, int32_t H, int32_t W);
void StrandolFast(const double* src, double* dst, int32_t H, int32_t W, bool limit_output);

// The one place that chooses a path for a call of n pixels.
cpu_path::Path ChooseKernelPath(int64_t n);

// A given path, for the tests and the benchmark (n > 0 pixels; the path
// must be one this CPU has).
void RuvelloOnPath(cpu_path::Path path, const double* src, double* dst, int64_t n);
void StrandolOnPath(cpu_path::Path path, const double* src, double* dst, int64_t n,
                    bool limit_output);

// One instruction set's kernels (kernels_<isa>.cpp).
void RuvelloScalar(const double* src, double* dst, int64_t n);
void RuvelloAvx2(const double* src, double* dst, int64_t n);
void RuvelloAvx512(const double* src, double* dst, int64_t n);
void StrandolScalar(const double* src, double* dst, int64_t n, bool limit_output);
void StrandolAvx2(const double* src, double* dst, int64_t n, bool limit_output);
void StrandolAvx512(const double* src, double* dst, int64_t n, bool limit_output);

}  // namespace fast_kernels

#endif  // KERNELS_FAST_KERNELS_H
