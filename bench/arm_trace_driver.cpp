// Runs one fast kernel, or one power over an array, on one path, once, on a
// few hundred typical values, for bench/arm_estimate.py: the script runs this
// program under qemu-aarch64 with an instruction trace and takes one
// iteration of the hot loop from it. The program times nothing.
//
//   arm_trace_driver <path> <ruvello|strandol|linearise> <count>
//
// prints "width <doubles per register> entry <address of the called
// function> checksum <sum of the first plane of results>": the script
// reads the loop's function and how many values one register holds.
//
// The values: uniform sRGB in [0, 1] for Ruvello; their L*a*b* values
// (converted on the scalar path, which gives every path's bits) for
// Strandol, whose output is limited to [0, 1] as in the macOS bundles; and
// x uniform in (0.0894, 1] for x^2.4, the arguments the sRGB transfer
// function gives its power.
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "cpu/cpu_path.h"
#include "kernels/kernel_paths.h"
#include "powers/fixed_powers.h"

namespace {

// Uniform in [0, 1) from splitmix64, 53 bits, as bench/bench_pixels.cpp.
double NextUnit(uint64_t* state) {
  uint64_t z = (*state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  return static_cast<double>(z >> 11) * 0x1p-53;
}

const fast_kernels::KernelPath* PathNamed(const char* name) {
  for (int i = 0; i < cpu_path::kPathCount; ++i) {
    const auto& row = fast_kernels::KernelPathOf(static_cast<cpu_path::Path>(i));
    if (strcmp(row.name, name) == 0) return &row;
  }
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  const fast_kernels::KernelPath* path = argc == 4 ? PathNamed(argv[1]) : nullptr;
  const int64_t n = argc == 4 ? atoll(argv[3]) : 0;
  if (path == nullptr || n <= 0) {
    fprintf(stderr, "usage: arm_trace_driver <path> <ruvello|strandol|linearise> <count>\n");
    return 2;
  }
  const char* what = argv[2];
  uint64_t state = 20261218;
  double* in = static_cast<double*>(malloc(3 * n * sizeof(double)));
  double* out = static_cast<double*>(malloc(3 * n * sizeof(double)));
  const void* entry = nullptr;
  if (strcmp(what, "ruvello") == 0 || strcmp(what, "strandol") == 0) {
    for (int64_t i = 0; i < 3 * n; ++i) in[i] = NextUnit(&state);
    if (strcmp(what, "ruvello") == 0) {
      entry = reinterpret_cast<const void*>(path->ruvello);
      if (path->ruvello(in, out, n) != n) return 1;
    } else {
      const fast_kernels::KernelPath& scalar = fast_kernels::KernelPathOf(cpu_path::Path::kScalar);
      double* lab = static_cast<double*>(malloc(3 * n * sizeof(double)));
      if (scalar.ruvello(in, lab, n) != n) return 1;
      entry = reinterpret_cast<const void*>(path->strandol);
      path->strandol(lab, out, n, true);
      free(lab);
    }
  } else if (strcmp(what, "linearise") == 0) {
    // (0.0894, 1]: 1 - u for u in [0, 1), scaled.
    for (int64_t i = 0; i < n; ++i) in[i] = 1.0 - 0.9106 * NextUnit(&state);
    entry = reinterpret_cast<const void*>(path->powers->apply);
    path->powers->apply(fixed_powers::FixedPower::kLinearise, in, out, n);
  } else {
    fprintf(stderr, "unknown kernel or power: %s\n", what);
    return 2;
  }
  // Keeps the results observable.
  double sum = 0.0;
  for (int64_t i = 0; i < n; ++i) sum += out[i];
  printf("width %d entry %p checksum %.17g\n", path->width, entry, sum);
  free(in);
  free(out);
  return 0;
}
