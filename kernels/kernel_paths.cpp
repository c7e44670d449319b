#include "kernel_paths.h"

namespace fast_kernels {

const KernelPath kKernelPaths[cpu_path::kPathCount] = {
    {cpu_path::Path::kScalar, "scalar", RuvelloScalar, StrandolScalar,
     fixed_powers::ApplyPowerScalar},
#if defined(__x86_64__) || defined(_M_X64)
    {cpu_path::Path::kAvx2, "avx2", RuvelloAvx2, StrandolAvx2, fixed_powers::ApplyPowerAvx2},
    {cpu_path::Path::kAvx512, "avx512", RuvelloAvx512, StrandolAvx512,
     fixed_powers::ApplyPowerAvx512},
#endif
};

}  // namespace fast_kernels
