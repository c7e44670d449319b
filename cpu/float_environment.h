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
#ifndef CPU_FLOAT_ENVIRONMENT_H
#define CPU_FLOAT_ENVIRONMENT_H

#include <stdint.h>

namespace float_environment {

// The host's control register as it was when the conversion began (MXCSR).
struct HostState {
  uint32_t control;
};

// Saves the host's state and sets the conversions' environment: round to
// nearest, no flush-to-zero, no denormals-are-zero, every exception masked.
HostState EnterConversionEnvironment();

// Restores the saved state exactly.
void RestoreHostEnvironment(HostState saved);

}  // namespace float_environment

#endif  // CPU_FLOAT_ENVIRONMENT_H
