// The four fixed-exponent powers over arrays, one entry point per
// instruction set. The contract (domain, accuracy, special values) is that
// of pow_core.h; every entry point returns the same bits for the same
// argument. Call an entry point only on a CPU that has its instruction set
// (see cpu/cpu_path.h).
#ifndef POWERS_FIXED_POWERS_H
#define POWERS_FIXED_POWERS_H

#include <stdint.h>

namespace fixed_powers {

enum class FixedPower {
  kPow2_4,       // x^2.4
  kPowOneThird,  // t^0.3333333333333333
  kCube,         // s^3
  kPow5_12,      // v^0.4166666666666667
};

// out[i] = power(in[i]) for i in [0, n); in and out may be the same array.
void ApplyPowerScalar(FixedPower power, const double* in, double* out, int64_t n);
void ApplyPowerAvx2(FixedPower power, const double* in, double* out, int64_t n);
void ApplyPowerAvx512(FixedPower power, const double* in, double* out, int64_t n);

}  // namespace fixed_powers

#endif  // POWERS_FIXED_POWERS_H
