// The fixed-exponent powers for any CPU (x86-64 or 64-bit Arm).
#include "lanes_scalar.h"
#include "pow_array.h"

namespace fixed_powers {

void ApplyPowerScalar(FixedPower power, const double* in, double* out, int64_t n) {
  ApplyPowerWith<lanes_scalar::Lanes>(power, in, out, n);
}

}  // namespace fixed_powers
