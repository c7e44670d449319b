// The fixed-exponent powers for any x86-64 CPU.
#include "lanes_scalar.h"
#include "pow_array.h"

namespace fixed_powers {

void ApplyPowerScalar(FixedPower power, const double* in, double* out, int64_t n) {
  ApplyPowerWith<lanes_scalar::Lanes>(power, in, out, n);
}

}  // namespace fixed_powers
