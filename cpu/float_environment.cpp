// MXCSR, the SSE control and status register, which governs every double
// operation of the plug-ins (nothing of theirs uses the x87 unit).
#include "float_environment.h"

#if !defined(__x86_64__) && !defined(_M_X64)
#error "float_environment.cpp is written for x86-64"
#endif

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
