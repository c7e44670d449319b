// The fixed-exponent powers for AVX2 and FMA (compiled with -mavx2 -mfma).
#include "lanes_avx2.h"
#include "pow_array.h"

namespace fixed_powers {

void ApplyPowerAvx2(FixedPower power, const double* in, double* out, int64_t n) {
  ApplyPowerWith<lanes_avx2::Lanes>(power, in, out, n);
}

}  // namespace fixed_powers
