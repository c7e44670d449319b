// s^3 (PowDecompand, contract in fixed_powers.h), written once over a lane
// type L: the cube of the argument as a double-double, within 3 2^-106 of
// it (exact when s^2 is a double, as for every s whose cube is a tie of
// rounding), rounded once.
// For 2^-300 <= |s| <= 2^300 the products are taken on s itself; beyond,
// on its mantissa, with the exponent applied in the final rounding
// (subnormal and overflowing results included). Calls reach it by the
// routes of power_route_isa.h.
#ifndef POWERS_CUBE_ISA_H
#define POWERS_CUBE_ISA_H

#include "lanes/inlining.h"
#include "lanes/lanes_triple.h"
#include "powers/double_double_isa.h"
#include "powers/fixed_powers.h"
#include "powers/power_route_isa.h"

namespace fixed_powers {
namespace {

// s^3 of a normal |s| with exponent_adjust added to the exponent of the
// cube: the exact cube of the mantissa as a double-double, rounded once.
template <class L>
inline typename L::D CubeNormal(typename L::D s, typename L::D exponent_adjust) {
  using D = typename L::D;
  using B = typename L::B;
  B bits = AsBits(s);
  B sign = bits & L::SplatBits(kSignBit);
  B magnitude = bits - sign;
  D m = AsDoubles((magnitude & L::SplatBits(kMantissaBits)) | L::SplatBits(kOneBits));
  D e = AsDoubles(ShiftRight(magnitude, kBy52) | L::SplatBits(k2Pow52Bits)) -
        L::Splat(0x1p52 + 1023.0);
  // Beyond +-1200 the cube is +inf or 0 anyway.
  D k_real = Min(Max(e * L::Splat(3.0) + exponent_adjust, L::Splat(-1200.0)), L::Splat(1200.0));
  B k = AsBits(k_real + L::Splat(kRoundShift)) - L::SplatBits(kRoundShiftBits);
  D m2, m2_err, c, c_err;
  TwoProduct(m, m, &m2, &m2_err);
  TwoProduct(m2, m, &c, &c_err);
  D lo = c_err + m2_err * m;
  // A cube of 2^e m with |e| < 340 is normal.
  auto ordinary = (k_real > L::Splat(-1020.0)) & (k_real < L::Splat(1020.0));
  D magnitude_cube = ScaleAndRound<L>(c, lo, k, ordinary);
  return AsDoubles(AsBits(magnitude_cube) | sign);
}

// The cube as a power of power_route_isa.h.
struct DecompandPower {
  template <class L>
  using RegisterTablePhase = NoRegisterTables;

  // A register (or group of three) whose lanes all lie in [2^-300, 2^300],
  // where the products below are those of CubeNormal on the mantissa,
  // scaled by powers of two that keep every term normal (the same bits,
  // without the unpacking and scaling).
  template <class L>
  static COLOUR_INLINE bool Fast(typename L::D s, typename L::D* result) {
    using D = typename L::D;
    D magnitude = AsDoubles(AsBits(s) & L::SplatBits(~kSignBit));
    if (__builtin_expect(!All((magnitude >= L::Splat(0x1p-300)) & (magnitude <= L::Splat(0x1p300))),
                         0)) {
      return false;
    }
    D square, square_err, cube, cube_err;
    TwoProduct(s, s, &square, &square_err);
    TwoProduct(square, s, &cube, &cube_err);
    *result = cube + (cube_err + square_err * s);
    return true;
  }

  // Every lane of three registers, each alone.
  template <class L>
  static COLOUR_OUT_OF_LINE typename lanes_triple::Lanes<L>::D EachOfThree(
      typename lanes_triple::Lanes<L>::D s) {
    return {Each<L>(s.a), Each<L>(s.b), Each<L>(s.c)};
  }

  // Every lane of one register, subnormal, zero, infinite and NaN lanes
  // included.
  template <class L>
  static COLOUR_OUT_OF_LINE typename L::D Each(typename L::D s) {
    using D = typename L::D;
    D magnitude = AsDoubles(AsBits(s) & L::SplatBits(~kSignBit));
    auto normal = (magnitude >= L::Splat(kSmallestNormal)) & (magnitude < L::Splat(kInfinity));
    if (All(normal)) return CubeNormal<L>(s, L::Splat(0.0));
    auto subnormal = (magnitude > L::Splat(0.0)) & (magnitude < L::Splat(kSmallestNormal));
    D safe = Select(subnormal, s * L::Splat(0x1p54), Select(normal, s, L::Splat(1.0)));
    D adjust = Select(subnormal, L::Splat(-162.0), L::Splat(0.0));
    D computed = CubeNormal<L>(safe, adjust);
    // Zeros and infinities are their own cubes; NaN comes back quieted.
    D special = Select(magnitude == magnitude, s, s + s);
    return Select(normal | subnormal, computed, special);
  }
};

template <class L>
COLOUR_INLINE typename L::D PowDecompand(typename L::D s) {
  return PowerRoute<L, DecompandPower>::Of(s);
}

}  // namespace
}  // namespace fixed_powers

#endif  // POWERS_CUBE_ISA_H
