// 64-bit Arm: every instruction set of the Arm paths (Advanced SIMD, with
// its fused multiply-add) is part of the base architecture, so every such
// CPU takes the last, fastest path and there is nothing to ask.
#include "cpu/cpu_path.h"

#if !defined(__aarch64__) && !defined(_M_ARM64)
#error "cpu_path_arm64.cpp is written for 64-bit Arm"
#endif

namespace cpu_path {

Path BestPathForThisCpu() { return static_cast<Path>(kPathCount - 1); }

}  // namespace cpu_path
