// 64-bit Arm: the fast kernels have the scalar path alone there, so there is
// nothing to ask the CPU. (Every Arm64 CPU has the fused multiply-add that
// the scalar powers use.)
#include "cpu_path.h"

#if !defined(__aarch64__) && !defined(_M_ARM64)
#error "cpu_path_arm64.cpp is written for 64-bit Arm"
#endif

namespace cpu_path {

Path BestPathForThisCpu() { return Path::kScalar; }

}  // namespace cpu_path
