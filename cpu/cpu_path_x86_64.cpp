// x86-64: the path this CPU supports, from CPUID for what the processor has
// and XGETBV for the register state the operating system saves, through the
// GCC/clang <cpuid.h> and inline assembly, which work alike for the Linux,
// Windows (MinGW-w64) and macOS targets.
//
// macOS enables the AVX-512 state lazily, on a thread's first use, so XCR0
// may not show it yet; such a CPU then gets the AVX2 path, which gives the
// same bits.
#include "cpu/cpu_path.h"

#include <cpuid.h>
#include <stdint.h>

namespace cpu_path {
namespace {

// XCR0: which register states the OS saves and restores.
uint64_t ReadXcr0() {
  uint32_t eax, edx;
  __asm__ volatile("xgetbv" : "=a"(eax), "=d"(edx) : "c"(0));
  return (static_cast<uint64_t>(edx) << 32) | eax;
}

constexpr uint64_t kXmmYmmState = (1u << 1) | (1u << 2);
constexpr uint64_t kZmmState = (1u << 5) | (1u << 6) | (1u << 7);  // opmask, ZMM0-15 high, ZMM16-31

}  // namespace

Path BestPathForThisCpu() {
  unsigned eax, ebx, ecx, edx;
  if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx)) return Path::kScalar;
  const bool fma = ecx & (1u << 12);
  const bool osxsave = ecx & (1u << 27);
  const bool avx = ecx & (1u << 28);
  if (!(fma && osxsave && avx)) return Path::kScalar;
  const uint64_t xcr0 = ReadXcr0();
  if ((xcr0 & kXmmYmmState) != kXmmYmmState) return Path::kScalar;
  if (!__get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx)) return Path::kScalar;
  const bool avx2 = ebx & (1u << 5);
  if (!avx2) return Path::kScalar;
  const bool avx512f = ebx & (1u << 16);
  const bool avx512dq = ebx & (1u << 17);
  if (avx512f && avx512dq && (xcr0 & kZmmState) == kZmmState) return Path::kAvx512;
  return Path::kAvx2;
}

}  // namespace cpu_path
