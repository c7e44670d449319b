/*
 * Builds the path table at compile time.
 */
#include "kernels/kernel_paths.h"

namespace fast_kernels {

// External linkage comes from the header's extern declaration.
constexpr cpu_path::PathTable<KernelPath> kKernelPaths =
    cpu_path::TableOfRows<KernelPathRow, KernelPath>(cpu_path::AllPathIndexes{});

}  // namespace fast_kernels
