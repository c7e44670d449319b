// The array loop behind each path's powers (powers_isa.cpp), over the
// routes the kernels take (power_route_isa.h): three registers of lane type
// L at a time, interleaved, then single registers, then the last elements
// as the kernels' loops take a call's last pixels: one element alone as a
// lone pixel, more in a partial register (L::LoadFirst, L::StoreFirst).
#ifndef POWERS_POW_ARRAY_ISA_H
#define POWERS_POW_ARRAY_ISA_H

#include <stdint.h>

#include "lanes/inlining.h"
#include "lanes/lanes_triple.h"
#include "powers/cube_isa.h"
#include "powers/fixed_powers.h"
#include "powers/non_integer_powers_isa.h"
#include "powers/power_route_isa.h"

namespace fixed_powers {
namespace {

// The elements after the groups of three registers, out of line, as the
// kernels take a call's last pixels: whole registers, then the last
// elements, fewer than a register, in a function of their own. So each
// function holds one route, and (on Windows) a stack frame small enough to
// need no stack probe.
template <class L, class P>
COLOUR_OUT_OF_LINE void ApplyToLastElements(const double* in, double* out, int count) {
  if constexpr (lanes_triple::kPacksOnePixel<L>) {
    if (count == 1) {
      using One = lanes_triple::OnePixelLanes<L>;
      const typename L::D x = L::Splat(*in);
      L::StoreFirst(out, PowerRoute<One, P>::Of(typename One::D{x, x, x}).a, 1);
      return;
    }
  }
  L::StoreFirst(out, PowerRoute<L, P>::Of(L::LoadFirst(in, count)), count);
}

template <class L, class P>
COLOUR_OUT_OF_LINE void ApplyToRemainder(const double* in, double* out, int64_t n) {
  int64_t i = 0;
  for (; i + L::kWidth <= n; i += L::kWidth) {
    L::Store(out + i, PowerRoute<L, P>::Of(L::Load(in + i)));
  }
  if (i < n) ApplyToLastElements<L, P>(in + i, out + i, static_cast<int>(n - i));
}

template <class L, class P>
inline void ApplyAlongRoutes(const double* in, double* out, int64_t n) {
  using Three = lanes_triple::Lanes<L>;
  constexpr int64_t kWidth = L::kWidth;
  int64_t i = 0;
  for (; i + 3 * kWidth <= n; i += 3 * kWidth) {
    const typename Three::D y = PowerRoute<Three, P>::Of(
        typename Three::D{L::Load(in + i), L::Load(in + i + kWidth), L::Load(in + i + 2 * kWidth)});
    L::Store(out + i, y.a);
    L::Store(out + i + kWidth, y.b);
    L::Store(out + i + 2 * kWidth, y.c);
  }
  if (i < n) ApplyToRemainder<L, P>(in + i, out + i, n - i);
}

template <class L>
inline void ApplyPowerWith(FixedPower power, const double* in, double* out, int64_t n) {
  switch (power) {
    case FixedPower::kLinearise: return ApplyAlongRoutes<L, LinearisePower>(in, out, n);
    case FixedPower::kCompand: return ApplyAlongRoutes<L, CompandPower>(in, out, n);
    case FixedPower::kDecompand: return ApplyAlongRoutes<L, DecompandPower>(in, out, n);
    case FixedPower::kEncode: return ApplyAlongRoutes<L, EncodePower>(in, out, n);
  }
}

}  // namespace
}  // namespace fixed_powers

#endif  // POWERS_POW_ARRAY_ISA_H
