// Ruvello and Strandol for one instruction set: compiled once per entry of
// the list of instruction sets, with that set's flags (lanes/isa_lanes.h),
// this unit defines the set's row of the table of paths (kernel_paths.h),
// its powers being the powers' row for the same set.
#include "kernels/kernel_loops_isa.h"
#include "kernels/kernel_paths.h"
#include "lanes/isa_lanes.h"

namespace fast_kernels {

template <cpu_path::Path kPath>
int64_t RuvelloOnPathOf(const double* src, double* dst, int64_t n) {
  return RuvelloLoop<typename lanes::IsaOf<kPath>::Lanes>(src, dst, n);
}

template <cpu_path::Path kPath>
void StrandolOnPathOf(const double* src, double* dst, int64_t n, bool limit_output) {
  StrandolLoop<typename lanes::IsaOf<kPath>::Lanes>(src, dst, n, limit_output);
}

// The powers' row is defined where powers_isa.cpp instantiates it
// explicitly; clang asks for a declaration of each instantiation here.
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wundefined-var-template"
#endif
template <cpu_path::Path kPath>
const KernelPath KernelPathRow<kPath>::row = {
    kPath, lanes::IsaOf<kPath>::kName, lanes::IsaOf<kPath>::Lanes::kWidth,
    RuvelloOnPathOf<kPath>, StrandolOnPathOf<kPath>,
    &fixed_powers::PowerPathRow<kPath>::row};

#if defined(__clang__)
#pragma clang diagnostic pop
#endif

template struct KernelPathRow<lanes::kIsaPath>;

}  // namespace fast_kernels
