// Ruvello and Strandol for one instruction set: compiled once per entry of
// the list of instruction sets, with that set's flags (lanes/isa_lanes.h),
// this unit defines the set's row of the table of paths (kernel_paths.h),
// its powers being the powers' row for the same set.
#include "kernels/kernel_loops_isa.h"
#include "kernels/kernel_paths.h"
#include "lanes/isa_lanes.h"

namespace fast_kernels {

// The powers' row is defined where powers_isa.cpp instantiates it
// explicitly; clang asks for a declaration of each instantiation here.
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wundefined-var-template"
#endif
template <cpu_path::Path kPath>
const KernelPath KernelPathRow<kPath>::row = {kPath,
                                              lanes::IsaOf<kPath>::kName,
                                              lanes::IsaOf<kPath>::Lanes::kWidth,
                                              Ruvello<typename lanes::IsaOf<kPath>::Lanes>,
                                              Strandol<typename lanes::IsaOf<kPath>::Lanes>,
                                              &fixed_powers::PowerPathRow<kPath>::row};

#if defined(__clang__)
#pragma clang diagnostic pop
#endif

template struct KernelPathRow<lanes::kIsaPath>;

}  // namespace fast_kernels
