// One plug-in call built from a fuzzer's bytes, and the check of its outcome
// against what the host user must see: exactly one fixed message (the first
// failed test in order of precedence) or a double array of the input's shape
// holding the reference conversion, with nothing leaked and the input left
// as it was.
//
// Byte format, read from the front (missing bytes read as zero):
//   count    byte: the argument count, {1, 1, 1, 1, 1, 0, 2, 3}[b % 8]
//   results  byte: nlhs = b % 3; bit 4 picks Tamberin's limited build
//   then per argument:
//     class  byte: below 128 double, otherwise class identifier (b - 128) % 17
//     flags  byte: bit 0 complex, bit 1 sparse (double and logical only)
//     nd     byte: b % 7 dimensions, each
//              byte s: s < 240 gives s % 10; 240..247 a uint16 follows;
//              248..255 an int32 follows (negative counts as zero)
//     values byte m, then m values, repeated cyclically to fill the data;
//            each value is a byte kind (kind % 4) and its payload:
//              0: byte, an index into a table of special values
//              1: uint16, a fraction in [0, 1]
//              2: 8 bytes, any double
//              3: int16, hundredths (the L*a*b* range and beyond)
// Inputs of more than 64 Ki elements in any argument are skipped, so every
// execution stays fast.
#ifndef FUZZ_FUZZ_CALL_H
#define FUZZ_FUZZ_CALL_H

#include <stddef.h>
#include <stdint.h>

#include "standin/loader.h"

namespace fuzz_call {

enum class Conversion { kForward, kInverse, kInverseLimited };

// Builds the call, runs it through `plugin` and aborts with a description
// when the outcome is wrong. `limited_plugin` stands in for `plugin` when
// the bytes ask for the limited build (it may be the same plug-in).
void RunAndCheck(const uint8_t* bytes, size_t size, const standin::Plugin& plugin,
                 Conversion conversion, const standin::Plugin* limited_plugin);

// Loads a deliverable or aborts, saying why.
const standin::Plugin& LoadOrDie(const char* path);

}  // namespace fuzz_call

#endif  // FUZZ_FUZZ_CALL_H
