// The array loop behind each path's powers (powers_isa.cpp): three
// registers of lane type L at a time (interleaved, as the kernels run them),
// then single registers, then the remaining elements one at a time with the
// scalar lane type (same bits).
#ifndef POWERS_POW_ARRAY_ISA_H
#define POWERS_POW_ARRAY_ISA_H

#include <stdint.h>

#include "lanes/lanes_scalar.h"
#include "lanes/lanes_triple.h"
#include "powers/cube_isa.h"
#include "powers/fast_pow_isa.h"
#include "powers/fixed_powers.h"

namespace fixed_powers {
namespace {

// One register through a power's entry, out of line (FIXED_POWER_ENTRY).
template <class L>
inline typename L::D EvaluatePower(FixedPower power, typename L::D x) {
  switch (power) {
    case FixedPower::kLinearise: return FastPowEntry<L, LineariseFastPhase>(x);
    case FixedPower::kCompand: return FastPowEntry<L, CompandFastPhase>(x);
    case FixedPower::kDecompand: return CubeEntry<L>(x);
    case FixedPower::kEncode: return FastPowEntry<L, EncodeFastPhase>(x);
  }
  return x;
}

// Three registers through a power's entry, interleaved.
template <class L>
inline void EvaluatePower3(FixedPower power, const double* in, double* out) {
  constexpr int kWidth = L::kWidth;
  const typename L::D a = L::Load(in), b = L::Load(in + kWidth), c = L::Load(in + 2 * kWidth);
  typename L::D y0, y1, y2;
  switch (power) {
    case FixedPower::kLinearise: FastPowEntry3<L, LineariseFastPhase>(a, b, c, &y0, &y1, &y2); break;
    case FixedPower::kCompand: FastPowEntry3<L, CompandFastPhase>(a, b, c, &y0, &y1, &y2); break;
    case FixedPower::kDecompand: CubeEntry3<L>(a, b, c, &y0, &y1, &y2); break;
    case FixedPower::kEncode: FastPowEntry3<L, EncodeFastPhase>(a, b, c, &y0, &y1, &y2); break;
    default: return;
  }
  L::Store(out, y0);
  L::Store(out + kWidth, y1);
  L::Store(out + 2 * kWidth, y2);
}

template <class L>
inline void ApplyPowerWith(FixedPower power, const double* in, double* out, int64_t n) {
  constexpr int64_t kWidth = L::kWidth;
  int64_t i = 0;
  for (; i + 3 * kWidth <= n; i += 3 * kWidth) EvaluatePower3<L>(power, in + i, out + i);
  for (; i + kWidth <= n; i += kWidth) {
    L::Store(out + i, EvaluatePower<L>(power, L::Load(in + i)));
  }
  using One = lanes_scalar::Lanes;
  for (; i < n; ++i) One::Store(out + i, EvaluatePower<One>(power, One::Load(in + i)));
}

}  // namespace
}  // namespace fixed_powers

#endif  // POWERS_POW_ARRAY_ISA_H
