// The array loop behind ApplyPower*: whole vectors of lane type L, then the
// remaining elements one at a time with the scalar lane type (same bits).
#ifndef POWERS_POW_ARRAY_H
#define POWERS_POW_ARRAY_H

#include <stdint.h>

#include "fixed_powers.h"
#include "lanes_scalar.h"
#include "fast_pow.h"

namespace fixed_powers {
namespace {

template <class L>
inline typename L::D EvaluatePower(FixedPower power, typename L::D x) {
  switch (power) {
    case FixedPower::kPow2_4: return Pow2_4<L>(x);
    case FixedPower::kPowOneThird: return PowOneThird<L>(x);
    case FixedPower::kCube: return Cube<L>(x);
    case FixedPower::kPow5_12: return Pow5_12<L>(x);
  }
  return x;
}

template <class L>
inline void ApplyPowerWith(FixedPower power, const double* in, double* out, int64_t n) {
  int64_t i = 0;
  for (; i + L::kWidth <= n; i += L::kWidth) {
    L::Store(out + i, EvaluatePower<L>(power, L::Load(in + i)));
  }
  using One = lanes_scalar::Lanes;
  for (; i < n; ++i) One::Store(out + i, EvaluatePower<One>(power, One::Load(in + i)));
}

}  // namespace
}  // namespace fixed_powers

#endif  // POWERS_POW_ARRAY_H
