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

template <class L>
inline typename L::D EvaluatePower(FixedPower power, typename L::D x) {
  switch (power) {
    case FixedPower::kLinearise: return PowLinearise<L>(x);
    case FixedPower::kCompand: return PowCompand<L>(x);
    case FixedPower::kDecompand: return PowDecompand<L>(x);
    case FixedPower::kEncode: return PowEncode<L>(x);
  }
  return x;
}

template <class L>
inline void ApplyPowerWith(FixedPower power, const double* in, double* out, int64_t n) {
  using Three = lanes_triple::Lanes<L>;
  constexpr int64_t kWidth = L::kWidth;
  int64_t i = 0;
  for (; i + 3 * kWidth <= n; i += 3 * kWidth) {
    const typename Three::D x{L::Load(in + i), L::Load(in + i + kWidth),
                              L::Load(in + i + 2 * kWidth)};
    const typename Three::D y = EvaluatePower<Three>(power, x);
    L::Store(out + i, y.a);
    L::Store(out + i + kWidth, y.b);
    L::Store(out + i + 2 * kWidth, y.c);
  }
  for (; i + kWidth <= n; i += kWidth) {
    L::Store(out + i, EvaluatePower<L>(power, L::Load(in + i)));
  }
  using One = lanes_scalar::Lanes;
  for (; i < n; ++i) One::Store(out + i, EvaluatePower<One>(power, One::Load(in + i)));
}

}  // namespace
}  // namespace fixed_powers

#endif  // POWERS_POW_ARRAY_ISA_H
