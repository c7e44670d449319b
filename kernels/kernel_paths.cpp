#include "kernels/kernel_paths.h"

namespace fast_kernels {
namespace {

// The rows are defined where the per-set units instantiate them
// explicitly; clang asks for a declaration of each instantiation here.
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wundefined-var-template"
#endif
template <int... kIndexes>
constexpr KernelPathTable TableOf(cpu_path::PathIndexes<kIndexes...>) {
  return KernelPathTable{{&KernelPathRow<static_cast<cpu_path::Path>(kIndexes)>::row...}};
}

#if defined(__clang__)
#pragma clang diagnostic pop
#endif
}  // namespace

// Constant data (addresses only): no initialiser runs when a plug-in loads.
constexpr KernelPathTable kKernelPaths = TableOf(cpu_path::AllPathIndexes{});

}  // namespace fast_kernels
