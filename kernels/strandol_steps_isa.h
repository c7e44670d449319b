// The conversion steps of Strandol (L*a*b* to sRGB) for one lane-full of
// pixels, written over a lane type L. The same operations in the same order
// as the scalar reference kernel (reference/reference_kernels.h): each step one IEEE
// operation, no fused multiply-add, sums left to right, the same branch for
// every value (a NaN takes the linear branches, where it gives the NaN that
// the powers would, so that a NaN pixel sends none of its register's lanes
// to the powers' rare cases). Only the powers differ: the correctly rounded
// ones of fixed_powers.h instead of the platform's pow.
//
// As in ruvello_steps_isa.h, a lane on a linear branch passes 1.0 to the power,
// a power no lane needs is skipped (at most six power evaluations per pixel)
// and so is a register's linear-branch division when none of its lanes
// takes it; the three values of a step go through the power together.
#ifndef KERNELS_STRANDOL_STEPS_ISA_H
#define KERNELS_STRANDOL_STEPS_ISA_H

#include "kernels/conversion_constants.h"
#include "lanes/inlining.h"
#include "lanes/lanes_triple.h"
#include "powers/cube_isa.h"
#include "powers/non_integer_powers_isa.h"

namespace fast_kernels {
namespace {

using namespace conversion_constants;

// The powers compute the conversion's own exponents.
static_assert(fixed_powers::EncodeRecords::kExponent == kEncodingExponent,
              "PowEncode's exponent is the encoding exponent");
static_assert(kCubeExponent == 3, "PowDecompand computes the cube");

// One value's result: its cube where `cubed` holds, else linear() (a
// division), which is computed only in a register where some lane needs it.
template <class L, class Linear>
COLOUR_INLINE typename L::D CubedOrLinear(typename L::M cubed, typename L::D cube, Linear linear) {
  if (All(cubed)) return cube;
  return Select(cubed, cube, linear());
}

// The linear segment of the inverse companding: (116 s - 16) / 903.3.
template <class L>
COLOUR_INLINE typename L::D DecompandLinear(typename L::D s) {
  return (L::Splat(kLightnessDivisor) * s - L::Splat(kLightnessAddend)) / L::Splat(kKappa);
}

// The sRGB transfer function: v * 12.92 up to 0.0031308, else
// pow(v, 0.4166666666666667) * 1.055 - 0.055; a NaN takes the line, which
// gives NaN as the power would.
template <class L>
COLOUR_INLINE typename L::D Encode(typename L::D v) {
  using D = typename L::D;
  auto curved = v > L::Splat(kEncodingThreshold);
  D on_line = v * L::Splat(kEncodingLinearFactor);
  if (!Any(curved)) return on_line;
  D powered = fixed_powers::PowEncode<L>(Select(curved, v, L::Splat(1.0)));
  return Select(curved, powered * L::Splat(kEncodingScale) - L::Splat(kEncodingOffset), on_line);
}

// The Windows and macOS output limits: above 1 gives 1, below 0 gives 0, a
// NaN stays.
template <class L>
COLOUR_INLINE typename L::D Limit(typename L::D v) {
  return Select(v > L::Splat(1.0), L::Splat(1.0), Select(v < L::Splat(0.0), L::Splat(0.0), v));
}

// Linear R, G, B of pixels L*, a*, b* (steps 2 to 5 of the conversion);
// Three as for LinearisedPixels (ruvello_steps_isa.h).
template <class L, class Three = lanes_triple::Lanes<L>>
COLOUR_INLINE typename Three::D LinearRgbPixels(typename L::D Ls, typename L::D as,
                                                typename L::D bs) {
  using D = typename L::D;
  const D fy = (Ls + L::Splat(kLightnessAddend)) / L::Splat(kLightnessDivisor);
  const D fx = fy + as / L::Splat(kADivisor);
  const D fz = fy - bs / L::Splat(kBDivisor);

  // Y = pow(fy, 3) above the L* threshold, else L / 903.3; X and Z from
  // pow(s, 3) above the companding threshold, else the linear segment. A
  // NaN takes the linear branches.
  const D t = L::Splat(kCompandingThreshold);
  const typename Three::M cubed{Ls > L::Splat(kLightnessThreshold), fx > t, fz > t};
  const typename Three::D s{fy, fx, fz};
  const typename Three::D cubes =
      Any(cubed) ? fixed_powers::PowDecompand<Three>(Select(cubed, s, Three::Splat(1.0))) : s;
  const D Y = CubedOrLinear<L>(cubed.a, cubes.a, [&] { return Ls / L::Splat(kKappa); });
  const D X = CubedOrLinear<L>(cubed.b, cubes.b, [&] { return DecompandLinear<L>(fx); }) *
              L::Splat(kWhiteX);
  const D Z = CubedOrLinear<L>(cubed.c, cubes.c, [&] { return DecompandLinear<L>(fz); }) *
              L::Splat(kWhiteZ);

  return typename Three::D{(L::Splat(kRFromX) * X + L::Splat(kRFromY) * Y) + L::Splat(kRFromZ) * Z,
                           (L::Splat(kGFromX) * X + L::Splat(kGFromY) * Y) + L::Splat(kGFromZ) * Z,
                           (L::Splat(kBFromX) * X + L::Splat(kBFromY) * Y) + L::Splat(kBFromZ) * Z};
}

// The gamma-encoded R, G, B of linear ones (steps 6 and 7).
template <class Three, bool kLimitOutput>
COLOUR_INLINE typename Three::D EncodedPixels(typename Three::D linear) {
  typename Three::D encoded = Encode<Three>(linear);
  if (kLimitOutput) encoded = Limit<Three>(encoded);
  return encoded;
}

// R, G, B of pixels L*, a*, b*.
template <class L, bool kLimitOutput, class Three = lanes_triple::Lanes<L>>
COLOUR_INLINE typename Three::D StrandolPixels(typename L::D Ls, typename L::D as,
                                               typename L::D bs) {
  return EncodedPixels<Three, kLimitOutput>(LinearRgbPixels<L, Three>(Ls, as, bs));
}

}  // namespace
}  // namespace fast_kernels

#endif  // KERNELS_STRANDOL_STEPS_ISA_H
