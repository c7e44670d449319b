// s^3 (PowDecompand, contract in fixed_powers.h), written once over a lane
// type L: the exact cube of the argument as a double-double, rounded once.
// For 2^-300 <= |s| <= 2^300 the products are taken on s itself; beyond,
// on its mantissa, with the exponent applied in the final rounding
// (subnormal and overflowing results included).
#ifndef POWERS_CUBE_ISA_H
#define POWERS_CUBE_ISA_H

#include "lanes/lanes_triple.h"
#include "powers/double_double_isa.h"
#include "powers/fixed_powers.h"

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
  D k_real = Min(Max(e * L::Splat(3.0) + exponent_adjust, L::Splat(-1200.0)),
                 L::Splat(1200.0));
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

// s^3 of one register where a lane lies outside [2^-300, 2^300] (subnormal,
// zero, infinite and NaN lanes included): out of line.
template <class L>
FIXED_POWER_OUT_OF_LINE typename L::D CubeGeneral(typename L::D s) {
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

template <class L>
FIXED_POWER_INLINE typename L::D Cube(typename L::D s);

// The registers of the rare case, out of line, one at a time; the results
// through memory.
template <class L>
FIXED_POWER_OUT_OF_LINE void CubeEach3(typename L::D a, typename L::D b, typename L::D c,
                                       typename L::D* a_out, typename L::D* b_out,
                                       typename L::D* c_out) {
  *a_out = Cube<L>(a);
  *b_out = Cube<L>(b);
  *c_out = Cube<L>(c);
}

template <class L>
struct CubeOutOfLine {
  static typename L::D Of(typename L::D s) { return CubeGeneral<L>(s); }
};
template <class L>
struct CubeOutOfLine<lanes_triple::Lanes<L>> {
  static typename lanes_triple::Lanes<L>::D Of(typename lanes_triple::Lanes<L>::D s) {
    typename lanes_triple::Lanes<L>::D y;
    CubeEach3<L>(s.a, s.b, s.c, &y.a, &y.b, &y.c);
    return y;
  }
};

// s^3 for every double s: inline for a register (or group of three) whose
// lanes all lie in [2^-300, 2^300], where the products below are those of
// CubeNormal on the mantissa, scaled by powers of two that keep every term
// normal (the same bits, without the unpacking and scaling); out of line
// otherwise.
template <class L>
FIXED_POWER_INLINE bool CubeFast(typename L::D s, typename L::D* result) {
  using D = typename L::D;
  D magnitude = AsDoubles(AsBits(s) & L::SplatBits(~kSignBit));
  if (__builtin_expect(
          !All((magnitude >= L::Splat(0x1p-300)) & (magnitude <= L::Splat(0x1p300))), 0)) {
    return false;
  }
  D square, square_err, cube, cube_err;
  TwoProduct(s, s, &square, &square_err);
  TwoProduct(square, s, &cube, &cube_err);
  *result = cube + (cube_err + square_err * s);
  return true;
}

template <class L>
FIXED_POWER_INLINE typename L::D Cube(typename L::D s) {
  typename L::D y;
  if (CubeFast<L>(s, &y)) return y;
  return CubeOutOfLine<L>::Of(s);
}

// The array loop's entries (pow_array_isa.h), never inlined (see
// FIXED_POWER_ENTRY): one register, and the three registers of the
// three-register lane type. The rare case goes on as a tail call, so that
// an entry's fast path needs no stack frame.
template <class L>
FIXED_POWER_ENTRY typename L::D CubeEntry(typename L::D s) {
  typename L::D y;
  if (CubeFast<L>(s, &y)) return y;
  return CubeGeneral<L>(s);
}

template <class L>
FIXED_POWER_ENTRY void CubeEntry3(typename L::D a, typename L::D b, typename L::D c,
                                  typename L::D* a_out, typename L::D* b_out,
                                  typename L::D* c_out) {
  using Three = lanes_triple::Lanes<L>;
  typename Three::D y;
  if (!CubeFast<Three>(typename Three::D{a, b, c}, &y)) {
    return CubeEach3<L>(a, b, c, a_out, b_out, c_out);
  }
  *a_out = y.a;
  *b_out = y.b;
  *c_out = y.c;
}

// The cube as the kernels call it, inline; a lone pixel's three values
// (lanes_triple::OnePixelLanes) in one register together.
template <class L>
struct CubeOn {
  static FIXED_POWER_INLINE typename L::D Of(typename L::D s) { return Cube<L>(s); }
};

template <class L>
struct CubeOn<lanes_triple::OnePixelLanes<L>> {
  static FIXED_POWER_INLINE typename lanes_triple::OnePixelLanes<L>::D Of(
      typename lanes_triple::OnePixelLanes<L>::D s) {
    return lanes_triple::UnpackOnePixel<L>(Cube<L>(lanes_triple::PackOnePixel<L>(s)));
  }
};

template <class L>
FIXED_POWER_INLINE typename L::D PowDecompand(typename L::D s) {
  return CubeOn<L>::Of(s);
}

}  // namespace
}  // namespace fixed_powers

#endif  // POWERS_CUBE_ISA_H
