// The control register that governs every double operation of the plug-ins:
// MXCSR, the SSE control and status register, on x86-64 (nothing of the
// plug-ins uses the x87 unit); FPCR, with the status register FPSR beside
// it, on 64-bit Arm.
#include "cpu/float_environment.h"

#if defined(__x86_64__) || defined(_M_X64)

#if defined(_MSC_VER) && !defined(__clang__)
#include <xmmintrin.h>
#endif

namespace float_environment {
namespace {

// All six exceptions masked (bits 7-12), rounding to nearest (bits 13-14
// clear), flush-to-zero (bit 15) and denormals-are-zero (bit 6) off, no
// status flag set.
constexpr uint32_t kConversionMxcsr = 0x1F80;

#if defined(_MSC_VER) && !defined(__clang__)
uint32_t ReadMxcsr() { return _mm_getcsr(); }
void WriteMxcsr(uint32_t value) { _mm_setcsr(value); }
#else
uint32_t ReadMxcsr() { return __builtin_ia32_stmxcsr(); }
void WriteMxcsr(uint32_t value) { __builtin_ia32_ldmxcsr(value); }
#endif

}  // namespace

HostState EnterConversionEnvironment() {
  const HostState host{ReadMxcsr()};
  WriteMxcsr(kConversionMxcsr);
  return host;
}

void RestoreHostEnvironment(HostState saved) { WriteMxcsr(saved.control); }

}  // namespace float_environment

#elif defined(__aarch64__) && defined(__GNUC__)

namespace float_environment {
namespace {

// FPCR all zero: rounding to nearest (RMode, bits 22-23, 00); flush-to-zero
// (FZ, bit 24) and its half-precision form (FZ16, bit 19) off; NaNs
// propagate as on x86-64 rather than becoming the default NaN (DN, bit 25,
// off), so the powers return their quieted input NaN; IEEE half precision
// (AHP, bit 26, off); every trap disabled (IOE, DZE, OFE, UFE, IXE, IDE,
// bits 8-12 and 15), where a CPU implements traps at all; and the
// alternative handling of Armv8.7 (FIZ, AH, NEP, bits 0-2) off, which reads
// as zero on CPUs without it.
constexpr uint64_t kConversionFpcr = 0;

// The register reads and writes are volatile assembly with a memory clobber,
// so the compiler keeps them in place around the kernel call.
uint64_t ReadFpcr() {
  uint64_t value;
  __asm__ __volatile__("mrs %0, fpcr" : "=r"(value) : : "memory");
  return value;
}
void WriteFpcr(uint64_t value) { __asm__ __volatile__("msr fpcr, %0" : : "r"(value) : "memory"); }
uint64_t ReadFpsr() {
  uint64_t value;
  __asm__ __volatile__("mrs %0, fpsr" : "=r"(value) : : "memory");
  return value;
}
void WriteFpsr(uint64_t value) { __asm__ __volatile__("msr fpsr, %0" : : "r"(value) : "memory"); }

}  // namespace

HostState EnterConversionEnvironment() {
  const HostState host{ReadFpcr(), ReadFpsr()};
  WriteFpcr(kConversionFpcr);
  return host;
}

// The host's status flags come back too: those the conversion raised are
// dropped, as on x86-64, where they share MXCSR with the controls.
void RestoreHostEnvironment(HostState saved) {
  WriteFpcr(saved.control);
  WriteFpsr(saved.status);
}

}  // namespace float_environment

#else
#error "float_environment.cpp is written for x86-64 and for 64-bit Arm with GCC or clang"
#endif
