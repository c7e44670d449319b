// The fixed-exponent powers over arrays on every path (cpu/cpu_path.h): one
// row per instruction set, each defined by powers_isa.cpp compiled for that
// set. The powers' tests and oracle use this table; the kernels' table of
// paths (kernels/kernel_paths.h) holds its rows.
#ifndef POWERS_POWER_PATHS_H
#define POWERS_POWER_PATHS_H

#include <stdint.h>

#include "cpu/cpu_path.h"
#include "powers/fixed_powers.h"

namespace fixed_powers {

// out[i] = power(in[i]) for i in [0, n); in and out may be the same array.
using ApplyPowerFunction = void (*)(FixedPower power, const double* in, double* out, int64_t n);

struct PowerPath {
  cpu_path::Path path;
  const char* name;  // the instruction set's name in the list: "scalar", "avx2", ...
  ApplyPowerFunction apply;
};

// One path's row, defined where powers_isa.cpp is compiled for that path.
template <cpu_path::Path kPath>
struct PowerPathRow {
  static const PowerPath row;
};

// Every path's row, indexed by cpu_path::Path. A path's functions may only
// run on a CPU that has it (cpu_path::BestPathForThisCpu() >= path).
extern const cpu_path::PathTable<PowerPath> kPowerPaths;

inline const PowerPath& PowerPathOf(cpu_path::Path path) {
  return *kPowerPaths.rows[static_cast<int>(path)];
}

}  // namespace fixed_powers

#endif  // POWERS_POWER_PATHS_H
