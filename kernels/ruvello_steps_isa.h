// The conversion steps of Ruvello (sRGB to L*a*b*) for one lane-full of
// pixels, written over a lane type L. The same operations in the same order
// as the scalar reference kernel (reference/reference_kernels.h): each step one IEEE
// operation, no fused multiply-add, sums left to right, the same branch for
// every value. Only the powers differ: the
// correctly rounded ones of fixed_powers.h instead of the platform's pow.
//
// Every lane evaluates both branches and selects; a lane on the linear
// branch passes 1.0 to the power instead of its value, and so does a NaN,
// whose power and linear branch give the same NaN (so that a NaN pixel
// sends none of its register's lanes to the powers' rare cases), a power whose lanes
// are all on the linear branch is skipped, and so is a register's
// linear-branch division when none of its lanes takes it. Per pixel that is
// at most six power evaluations, as in the scalar kernel. The three channels
// of a step go through the power together (lanes_triple.h), interleaved.
#ifndef KERNELS_RUVELLO_STEPS_ISA_H
#define KERNELS_RUVELLO_STEPS_ISA_H

#include "kernels/conversion_constants.h"
#include "lanes/inlining.h"
#include "lanes/lanes_triple.h"
#include "powers/non_integer_powers_isa.h"

namespace fast_kernels {
namespace {

using namespace conversion_constants;

// The powers compute the conversion's own exponents.
static_assert(fixed_powers::LineariseRecords::kExponent == kTransferExponent,
              "PowLinearise's exponent is the transfer exponent");
static_assert(fixed_powers::CompandRecords::kExponent == kCubeRootExponent,
              "PowCompand's exponent is the cube-root exponent");

// The sRGB transfer function undone: c / 12.92 up to 0.03928, else
// pow((c + 0.055) / 1.055, 2.4), in the lanes of `curved` (above the
// threshold: not NaN). The powers of the three channels go together; the
// power is skipped when no lane needs it.
template <class L>
COLOUR_INLINE typename L::D LinearisePowers(typename L::M curved, typename L::D c) {
  // With no lane curved, Linearised takes c / 12.92 in each and uses none
  // of the powers: any value serves.
  if (!Any(curved)) return c;
  const typename L::D x = (c + L::Splat(kTransferOffset)) / L::Splat(kTransferDivisor);
  return fixed_powers::PowLinearise<L>(Select(curved, x, L::Splat(1.0)));
}

// One channel's result: the power in the curved lanes, else c / 12.92. A
// division is dear: it is done only in a register where some lane needs it.
template <class L>
COLOUR_INLINE typename L::D Linearised(typename L::M curved, typename L::D c,
                                       typename L::D powered) {
  if (All(curved)) return powered;
  return Select(curved, powered, c / L::Splat(kTransferLinearDivisor));
}

// The CIE companding function: 7.78703704 t + 0.137931034 up to
// 0.00885645168, else pow(t, 0.3333333333333333).
template <class L>
COLOUR_INLINE typename L::D Compand(typename L::D t) {
  using D = typename L::D;
  auto curved = t > L::Splat(kCompandingEpsilon);  // not NaN: its line gives NaN
  D on_line = L::Splat(kCompandingSlope) * t + L::Splat(kCompandingOffset);
  if (!Any(curved)) return on_line;
  D powered = fixed_powers::PowCompand<L>(Select(curved, t, L::Splat(1.0)));
  return Select(curved, powered, on_line);
}

// Components outside [0, 1], infinities included; NaN and -0.0 are inside.
template <class L>
COLOUR_INLINE typename L::M OutsideUnitRange(typename L::D c) {
  return (c < L::Splat(0.0)) | (c > L::Splat(1.0));
}

// The linearised components of in-range pixels c (the three channels
// together). Three is the lane type of the three channels:
// lanes_triple::Lanes<L>, or OnePixelLanes<L> for a register that holds one
// pixel in every lane.
template <class L, class Three>
COLOUR_INLINE typename Three::D LinearisedPixels(typename Three::D c) {
  const typename Three::M curved = c > Three::Splat(kTransferThreshold);
  const typename Three::D powered = LinearisePowers<Three>(curved, c);
  return typename Three::D{Linearised<L>(curved.a, c.a, powered.a),
                           Linearised<L>(curved.b, c.b, powered.b),
                           Linearised<L>(curved.c, c.c, powered.c)};
}

// L*, a*, b* of pixels whose linearised components are r, g, b; Three as
// for LinearisedPixels.
template <class L, class Three>
COLOUR_INLINE void RuvelloFromLinear(typename L::D r, typename L::D g, typename L::D b,
                                     typename L::D* Ls, typename L::D* as, typename L::D* bs) {
  using D = typename L::D;
  const D Y = (L::Splat(kYFromR) * r + L::Splat(kYFromG) * g) + L::Splat(kYFromB) * b;
  const D X =
      ((L::Splat(kXFromR) * r + L::Splat(kXFromG) * g) + L::Splat(kXFromB) * b) / L::Splat(kWhiteX);
  const D Z =
      ((L::Splat(kZFromR) * r + L::Splat(kZFromG) * g) + L::Splat(kZFromB) * b) / L::Splat(kWhiteZ);

  const typename Three::D companded = Compand<Three>(typename Three::D{Y, X, Z});
  const D fy = companded.a;
  const D fx = companded.b;
  const D fz = companded.c;

  *Ls = L::Splat(kLightnessScale) * fy - L::Splat(kLightnessOffset);
  *as = (fx - fy) * L::Splat(kAScale);
  *bs = (fy - fz) * L::Splat(kBScale);
}

}  // namespace
}  // namespace fast_kernels

#endif  // KERNELS_RUVELLO_STEPS_ISA_H
