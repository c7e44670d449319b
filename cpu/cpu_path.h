// Which instruction set the fast kernels may use on this CPU, asked afresh on
// each call of BestPathForThisCpu: CPUID for what the processor has, XGETBV
// for the register state the operating system saves (the kernels keep the
// first answer: fast_kernels::ChooseKernelPath). All paths compute the same
// bits; the choice only changes speed.
#ifndef CPU_CPU_PATH_H
#define CPU_CPU_PATH_H

namespace cpu_path {

#if defined(__x86_64__) || defined(_M_X64)
enum class Path {
  kScalar,  // any x86-64 CPU
  kAvx2,    // AVX2 and FMA, with the YMM state enabled by the OS
  kAvx512,  // AVX-512 F, DQ, and the ZMM and mask state enabled by the OS
};

// The number of paths; each path's number is its place in tables of paths.
constexpr int kPathCount = 3;
#else
// 64-bit Arm: the scalar path alone (cpu_path_arm64.cpp).
enum class Path {
  kScalar,
};
constexpr int kPathCount = 1;
#endif

// The fastest path this CPU and OS support. Costs one CPUID round (which a
// virtual machine may trap).
Path BestPathForThisCpu();

}  // namespace cpu_path

#endif  // CPU_CPU_PATH_H
