// Doubles as bit patterns, for tests and tools that walk the doubles one ulp
// at a time or draw them at random, and a small deterministic generator.
#ifndef TESTS_SUPPORT_DOUBLE_BITS_H
#define TESTS_SUPPORT_DOUBLE_BITS_H

#include <stdint.h>
#include <string.h>

namespace double_bits {

inline uint64_t BitsOf(double x) {
  uint64_t b;
  memcpy(&b, &x, sizeof b);
  return b;
}

inline double FromBits(uint64_t b) {
  double x;
  memcpy(&x, &b, sizeof x);
  return x;
}

// The double `ulps` steps from x (for finite positive x).
inline double Step(double x, int64_t ulps) { return FromBits(BitsOf(x) + uint64_t(ulps)); }

// splitmix64: the same sequence on every platform and compiler.
struct Random {
  uint64_t state;
  uint64_t Next() {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Uniform in [0, 1) with 53 random bits.
  double Unit() { return static_cast<double>(Next() >> 11) * 0x1p-53; }
  double Uniform(double lo, double hi) { return lo + (hi - lo) * Unit(); }
};

}  // namespace double_bits

#endif  // TESTS_SUPPORT_DOUBLE_BITS_H
