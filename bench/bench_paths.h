// Benchmark code compiled once per instruction set (bench_isa.cpp), in a
// table indexed by cpu_path::Path.
#ifndef BENCH_BENCH_PATHS_H
#define BENCH_BENCH_PATHS_H

#include <stdint.h>

#include "cpu/cpu_path.h"

namespace bench_paths {

// out[i] = in[i] / 12.92 for i in [0, n), n a multiple of 8, in the path's
// registers.
using DivideAll = void (*)(const double* in, double* out, int64_t n);

template <cpu_path::Path kPath>
void DivideAllOnPath(const double* in, double* out, int64_t n);

DivideAll DivideAllOf(cpu_path::Path path);

}  // namespace bench_paths

#endif  // BENCH_BENCH_PATHS_H
