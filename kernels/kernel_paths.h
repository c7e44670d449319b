// Every path of the fast kernels with its name, its kernels and its powers:
// the one table that the path choice, the tests and the benchmarks use. One
// row per instruction set, each defined by kernels_isa.cpp compiled for that
// set; a row's powers are the powers' own row (powers/power_paths.h).
#ifndef KERNELS_KERNEL_PATHS_H
#define KERNELS_KERNEL_PATHS_H

#include <stdint.h>

#include "cpu/cpu_path.h"
#include "powers/power_paths.h"

namespace fast_kernels {

// One path's kernels over n > 0 pixels, in pixel order. Ruvello returns n,
// or the index of the first pixel with a component outside [0, 1], every
// earlier pixel written and none after it.
using RuvelloOnPath = int64_t (*)(const double* src, double* dst, int64_t n);
using StrandolOnPath = void (*)(const double* src, double* dst, int64_t n, bool limit_output);

struct KernelPath {
  cpu_path::Path path;
  const char* name;  // the instruction set's name in the list: "scalar", "avx2", ...
  int width;         // doubles to a register
  RuvelloOnPath ruvello;
  StrandolOnPath strandol;
  const fixed_powers::PowerPath* powers;
};

// One path's row, defined where kernels_isa.cpp is compiled for that path.
template <cpu_path::Path kPath>
struct KernelPathRow {
  static const KernelPath row;
};

// Every path's row, indexed by cpu_path::Path. A path's functions may only
// run on a CPU that has it (cpu_path::BestPathForThisCpu() >= path).
extern const cpu_path::PathTable<KernelPath> kKernelPaths;

inline const KernelPath& KernelPathOf(cpu_path::Path path) {
  return *kKernelPaths.rows[static_cast<int>(path)];
}

}  // namespace fast_kernels

#endif  // KERNELS_KERNEL_PATHS_H
