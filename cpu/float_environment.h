// The floating-point environment a conversion runs in, whatever the host's.
//
// The conversions are exact to IEEE double with round-to-nearest, and the
// powers depend on it beyond the last bit: they split numbers into integer
// and fraction by adding 1.5 * 2^52, and their double-double steps and
// rounding tests assume round-to-nearest. Under directed rounding a table
// index leaves its table. Flush-to-zero and denormals-are-zero change
// results on subnormal values, and an unmasked invalid-operation exception
// turns a NaN pixel into a signal. A host may leave the control register in
// any of these states (interval arithmetic sets directed rounding, some
// numeric libraries set flush-to-zero), so each call saves the host's
// control register, converts in the fixed environment and puts the host's
// back, status flags included, before it returns or ends with a message.
//
// On x86-64 that register is MXCSR, which holds the status flags too. On
// 64-bit Arm it is FPCR, and the status flags stand in FPSR, which is saved
// and restored with it.
#ifndef CPU_FLOAT_ENVIRONMENT_H
#define CPU_FLOAT_ENVIRONMENT_H

#include <stdint.h>

namespace float_environment {

// The host's registers as they were when the conversion began.
#if defined(__aarch64__) || defined(_M_ARM64)
struct HostState {
  uint64_t control;  // FPCR
  uint64_t status;   // FPSR
};
#else
struct HostState {
  uint32_t control;  // MXCSR
};
#endif

// Saves the host's state and sets the conversions' environment: round to
// nearest, no flush-to-zero, no denormals-are-zero, every exception masked.
HostState EnterConversionEnvironment();

// Restores the saved state exactly.
void RestoreHostEnvironment(HostState saved);

}  // namespace float_environment

#endif  // CPU_FLOAT_ENVIRONMENT_H
