// Every path of the fast kernels with its name, its kernels and its powers:
// the one table that the path choice, the tests and the benchmarks use.
#ifndef KERNELS_KERNEL_PATHS_H
#define KERNELS_KERNEL_PATHS_H

#include <stdint.h>

#include "cpu_path.h"
#include "fixed_powers.h"

namespace fast_kernels {

// One path's kernels over n > 0 pixels, in pixel order. Ruvello returns n,
// or the index of the first pixel with a component outside [0, 1], every
// earlier pixel written and none after it.
using RuvelloOnPath = int64_t (*)(const double* src, double* dst, int64_t n);
using StrandolOnPath = void (*)(const double* src, double* dst, int64_t n, bool limit_output);
// One path's fixed-exponent powers over an array (fixed_powers.h).
using PowersOnPath = void (*)(fixed_powers::FixedPower power, const double* in, double* out,
                              int64_t n);

struct KernelPath {
  cpu_path::Path path;
  const char* name;  // "scalar", "avx2", "avx512"
  RuvelloOnPath ruvello;
  StrandolOnPath strandol;
  PowersOnPath powers;
};

// Indexed by cpu_path::Path. A path's functions may only run on a CPU that
// has it (cpu_path::BestPathForThisCpu() >= path).
extern const KernelPath kKernelPaths[cpu_path::kPathCount];

inline const KernelPath& KernelPathOf(cpu_path::Path path) {
  return kKernelPaths[static_cast<int>(path)];
}

// One instruction set's kernels (kernels_<isa>.cpp).
int64_t RuvelloScalar(const double* src, double* dst, int64_t n);
int64_t RuvelloAvx2(const double* src, double* dst, int64_t n);
int64_t RuvelloAvx512(const double* src, double* dst, int64_t n);
void StrandolScalar(const double* src, double* dst, int64_t n, bool limit_output);
void StrandolAvx2(const double* src, double* dst, int64_t n, bool limit_output);
void StrandolAvx512(const double* src, double* dst, int64_t n, bool limit_output);

}  // namespace fast_kernels

#endif  // KERNELS_KERNEL_PATHS_H
