// The conversion steps of Ruvello (sRGB to L*a*b*) for one lane-full of
// pixels, written over a lane type L. The same operations in the same order
// as the scalar reference kernel (reference_kernels.cpp): each step one IEEE
// operation, no fused multiply-add, sums left to right, the same branch for
// every value (a NaN takes both power branches). Only the powers differ: the
// correctly rounded ones of fixed_powers.h instead of the platform's pow.
//
// Every lane evaluates both branches and selects; a lane on the linear
// branch passes 1.0 to the power instead of its value, a power whose lanes
// are all on the linear branch is skipped, and so is a register's
// linear-branch division when none of its lanes takes it. Per pixel that is
// at most six power evaluations, as in the scalar kernel. The three channels
// of a step go through the power together (lanes_triple.h), interleaved.
#ifndef KERNELS_RUVELLO_STEPS_H
#define KERNELS_RUVELLO_STEPS_H

#include "lanes_triple.h"
#include "fast_pow.h"

namespace fast_kernels {
namespace {

// The sRGB transfer function undone: c / 12.92 up to 0.03928, else
// pow((c + 0.055) / 1.055, 2.4). The powers of the three channels go
// together; the power is skipped when no lane needs it.
template <class L>
inline typename L::D LinearisePowers(typename L::M linear, typename L::D c) {
  if (All(linear)) return c;  // a stand-in: Linearised keeps none of it
  const typename L::D x = (c + L::Splat(0.055)) / L::Splat(1.055);
  return fixed_powers::PowLinearise<L>(Select(linear, L::Splat(1.0), x));
}

// One channel's result: c / 12.92 in the linear lanes, else the power. A
// division is dear: it is done only in a register where some lane needs it.
template <class L>
inline typename L::D Linearised(typename L::M linear, typename L::D c, typename L::D powered) {
  if (!Any(linear)) return powered;
  return Select(linear, c / L::Splat(12.92), powered);
}

// The CIE companding function: 7.78703704 t + 0.137931034 up to
// 0.00885645168, else pow(t, 0.3333333333333333).
template <class L>
inline typename L::D Compand(typename L::D t) {
  using D = typename L::D;
  auto linear = t <= L::Splat(0.00885645168);
  D on_line = L::Splat(7.78703704) * t + L::Splat(0.137931034);
  if (All(linear)) return on_line;
  D powered = fixed_powers::PowCompand<L>(Select(linear, L::Splat(1.0), t));
  return Select(linear, on_line, powered);
}

// Components outside [0, 1], infinities included; NaN and -0.0 are inside.
template <class L>
inline typename L::M OutsideUnitRange(typename L::D c) {
  return (c < L::Splat(0.0)) | (c > L::Splat(1.0));
}

// L*, a*, b* of in-range pixels R, G, B.
template <class L>
inline void RuvelloPixels(typename L::D R, typename L::D G, typename L::D B, typename L::D* Ls,
                          typename L::D* as, typename L::D* bs) {
  using D = typename L::D;
  using Three = lanes_triple::Lanes<L>;
  const typename Three::D c{R, G, B};
  const typename Three::M linear = c <= Three::Splat(0.03928);
  const typename Three::D powered = LinearisePowers<Three>(linear, c);
  const D r = Linearised<L>(linear.a, R, powered.a);
  const D g = Linearised<L>(linear.b, G, powered.b);
  const D b = Linearised<L>(linear.c, B, powered.c);

  const D Y = (L::Splat(0.2126) * r + L::Splat(0.7152) * g) + L::Splat(0.0722) * b;
  const D X = ((L::Splat(0.4124) * r + L::Splat(0.3576) * g) + L::Splat(0.1805) * b) /
              L::Splat(0.9504);
  const D Z = ((L::Splat(0.0193) * r + L::Splat(0.1192) * g) + L::Splat(0.9505) * b) /
              L::Splat(1.0889);

  const typename Three::D companded = Compand<Three>(typename Three::D{Y, X, Z});
  const D fy = companded.a;
  const D fx = companded.b;
  const D fz = companded.c;

  *Ls = L::Splat(116.0) * fy - L::Splat(16.0);
  *as = (fx - fy) * L::Splat(500.0);
  *bs = (fy - fz) * L::Splat(200.0);
}

}  // namespace
}  // namespace fast_kernels

#endif  // KERNELS_RUVELLO_STEPS_H
