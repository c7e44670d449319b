// The fixed-exponent powers for AVX-512 F/DQ (compiled with -mavx512f -mavx512dq).
#include "lanes_avx512.h"
#include "pow_array.h"

namespace fixed_powers {

void ApplyPowerAvx512(FixedPower power, const double* in, double* out, int64_t n) {
  ApplyPowerWith<lanes_avx512::Lanes>(power, in, out, n);
}

}  // namespace fixed_powers
