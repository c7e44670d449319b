// The plug-ins' kernels in the fast build (kernel_entry.h): each call on
// the path ChooseKernelPath gives, through that path's row of the table of
// paths (kernel_paths.h).
#include "kernels/fast_kernels.h"

#include "kernels/kernel_entry.h"
#include "kernels/kernel_paths.h"

namespace fast_kernels {
namespace {

// The path this process's CPU supports, plus one; 0 until the first call
// has asked. Asking costs one CPUID round, which a virtual machine traps
// (BM_AskTheCpu in bench/kernels_bench; docs/performance-history.md): more
// than a call of a few hundred pixels takes. Every path gives the same
// bits, so remembering the answer changes no result, only the time.
//
// A plain zero-initialised word (no initialiser runs, whatever the order
// the host loads libraries in), read and written with relaxed atomic
// operations: threads that race on the first calls each ask and store the
// same value.
int remembered_path_plus_one;

// A lone pixel's three values go through each power in one register
// (lanes_triple::OnePixelLanes), so a register of 3 or 4 lanes holds all
// the work and a wider one only adds to it (BM_Ruvello/1 and BM_Strandol/1
// in bench/kernels_bench; docs/performance-history.md). It takes the
// narrowest path of at least 3 lanes that the CPU has, or else the best
// one.
cpu_path::Path LonePixelPath(cpu_path::Path best) {
  for (const KernelPath* path : kKernelPaths.rows) {
    if (path->path <= best && path->width >= 3) return path->path;
  }
  return best;
}

// The path of a call of n > 0 pixels.
cpu_path::Path PathForCall(int64_t n) {
  const cpu_path::Path best = ChooseKernelPath();
  return n == 1 ? LonePixelPath(best) : best;
}

}  // namespace

cpu_path::Path ChooseKernelPath() {
  int known = __atomic_load_n(&remembered_path_plus_one, __ATOMIC_RELAXED);
  if (known == 0) {
    known = static_cast<int>(cpu_path::BestPathForThisCpu()) + 1;
    __atomic_store_n(&remembered_path_plus_one, known, __ATOMIC_RELAXED);
  }
  return static_cast<cpu_path::Path>(known - 1);
}

}  // namespace fast_kernels

namespace conversion_kernels {

int64_t Ruvello(const double* src, double* dst, int32_t H, int32_t W) {
  const int64_t n = int64_t(H) * int64_t(W);
  if (n <= 0) return 0;
  return fast_kernels::KernelPathOf(fast_kernels::PathForCall(n)).ruvello(src, dst, n);
}

int64_t Strandol(const double* src, double* dst, int32_t H, int32_t W, bool limit_output) {
  const int64_t n = int64_t(H) * int64_t(W);
  if (n <= 0) return 0;
  fast_kernels::KernelPathOf(fast_kernels::PathForCall(n)).strandol(src, dst, n, limit_output);
  return n;
}

}  // namespace conversion_kernels
