// Path choice and the kernels the gateway calls.
#include "fast_kernels.h"

#include "kernel_paths.h"

namespace fast_kernels {
namespace {

// Below this many pixels a call takes the scalar path without asking the
// CPU (all paths give the same bits). Asking costs about 11 us in the
// virtual machine this was measured on (BM_AskTheCpu in bench/kernels_bench,
// CPUID traps to the hypervisor) and well under 1 us on bare metal; the
// scalar path costs about 0.2 us per pixel more than a vector path. 32
// pixels keeps the loss small either way.
constexpr int64_t kPixelsWorthAsking = 32;

}  // namespace

cpu_path::Path ChooseKernelPath(int64_t n) {
  if (n < kPixelsWorthAsking) return cpu_path::Path::kScalar;
  return cpu_path::BestPathForThisCpu();
}

int64_t RuvelloFast(const double* src, double* dst, int32_t H, int32_t W) {
  const int64_t n = int64_t(H) * int64_t(W);
  if (n <= 0) return 0;
  return KernelPathOf(ChooseKernelPath(n)).ruvello(src, dst, n);
}

int64_t StrandolFast(const double* src, double* dst, int32_t H, int32_t W, bool limit_output) {
  const int64_t n = int64_t(H) * int64_t(W);
  if (n <= 0) return 0;
  KernelPathOf(ChooseKernelPath(n)).strandol(src, dst, n, limit_output);
  return n;
}

}  // namespace fast_kernels
