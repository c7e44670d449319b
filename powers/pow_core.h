// The four fixed-exponent powers of the colour conversions, written once over
// a lane type L (lanes_scalar.h, lanes_avx2.h, lanes_avx512.h):
//
//   Pow2_4(x)     = x^2.4                  (the exponent is the double 2.4)
//   PowOneThird(t)= t^0.3333333333333333   (the double nearest 1/3, not 1/3)
//   Cube(s)       = s^3
//   Pow5_12(v)    = v^0.4166666666666667   (the double nearest 1/2.4)
//
// Contract, for every double argument:
//   - accuracy: at most 0.51 ulp from the exact power of the argument with
//     the exact double exponent, and correctly rounded on at least 99.999% of
//     arguments (checked against MPFR by tools/pow_oracle.cpp); this covers
//     subnormal arguments and results, overflow to +inf and values near 1;
//   - special values as C's pow: +0 for +-0 (Cube keeps the sign of zero),
//     +inf for +-inf (Cube: -inf for -inf), NaN for NaN (the input NaN,
//     quieted) and for finite negative arguments of the three non-integer
//     powers; Cube(-s) = -Cube(s);
//   - bit identity: every lane type performs the same IEEE operations in the
//     same order, so all paths return the same bits for the same argument.
//
// Cube is defined here; the other three are in fast_pow.h: a fast phase with
// a rounding test, and Pow below as the accurate path for the rare arguments
// the test leaves undecided.
//
// Method of Pow: x^y = exp(y log x), both in double-double arithmetic. log uses a
// 128-entry table of short reciprocals (the reduced argument times invc,
// minus 1, is exact) and a degree-9 polynomial of log1p; exp uses a 128-entry
// table of 2^(j/128) and a degree-7 polynomial of expm1. The error before the
// final rounding stays near 2^-75 relative. Cube is the exact product of
// three mantissas, rounded once. One rounding to double ends every function;
// a result in the subnormal range is rounded there directly (not twice).
//
// Inside an unnamed namespace: each ISA's translation unit instantiates its
// own private copy.
#ifndef POWERS_POW_CORE_H
#define POWERS_POW_CORE_H

#include <stdint.h>

#include "lanes_shift.h"
#include "pow_tables.h"

namespace fixed_powers {
namespace {

// The exponents, exactly the doubles the conversions use.
constexpr double kExponent2_4 = 2.4;
constexpr double kExponentOneThird = 0.3333333333333333;
constexpr double kExponent5_12 = 0.4166666666666667;

constexpr double kInfinity = __builtin_inf();
constexpr double kSmallestNormal = 0x1p-1022;
constexpr uint64_t kQuietNaNBits = 0x7FF8000000000000ull;
constexpr uint64_t kSignBit = 0x8000000000000000ull;
constexpr uint64_t kMantissaBits = 0x000FFFFFFFFFFFFFull;
constexpr uint64_t kOneBits = 0x3FF0000000000000ull;  // 1.0
constexpr uint64_t k2Pow52Bits = 0x4330000000000000ull;  // 2^52
// Adding 1.5 * 2^52 rounds a double of magnitude below 2^51 to an integer,
// which then sits in the low bits of the sum.
constexpr double kRoundShift = 0x1.8p52;
constexpr uint64_t kRoundShiftBits = 0x4338000000000000ull;
// Biases that keep integers non-negative so that logical shifts divide.
constexpr uint64_t kShiftBias = 1ull << 40;
constexpr lanes::ShiftCount<1> kBy1{};
constexpr lanes::ShiftCount<7> kBy7{};
constexpr lanes::ShiftCount<45> kBy45{};
constexpr lanes::ShiftCount<52> kBy52{};

// s + e == a + b exactly.
template <class D>
inline void TwoSum(D a, D b, D* s, D* e) {
  D sum = a + b;
  D b_part = sum - a;
  D a_part = sum - b_part;
  *e = (a - a_part) + (b - b_part);
  *s = sum;
}

// s + e == a + b exactly, when |a| >= |b| or a == 0.
template <class D>
inline void FastTwoSum(D a, D b, D* s, D* e) {
  D sum = a + b;
  *e = b - (sum - a);
  *s = sum;
}

// 2^k as a double, for k (two's complement in the lane) in [-1022, 1023].
template <class L>
inline typename L::D PowerOfTwo(typename L::B k) {
  return AsDoubles(ShiftLeft(k + L::SplatBits(1023), kBy52));
}

// (hi + lo) * 2^k rounded once to double, subnormal and overflowing results
// included. k is an integer lane (two's complement) in [-1200, 1200]; where
// `ordinary` holds, k is in [-1021, 1023] and 2^k (hi + lo) is normal or
// overflows. hi lies in [0.99, 8) and |lo| < ulp(hi).
template <class L>
inline typename L::D ScaleAndRound(typename L::D hi, typename L::D lo, typename L::B k,
                                   typename L::M ordinary) {
  using D = typename L::D;
  using B = typename L::B;
  D rounded = hi + lo;
  if (All(ordinary)) return rounded * PowerOfTwo<L>(k);  // exact, or +inf
  // Two factors, so that each is a normal power of two: the first product is
  // exact, the second rounds only on overflow (to +inf, as it should).
  B k_biased = k + L::SplatBits(kShiftBias);
  B k1 = ShiftRight(k_biased, kBy1) - L::SplatBits(kShiftBias >> 1);
  B k2 = k - k1;
  D result = (rounded * PowerOfTwo<L>(k1)) * PowerOfTwo<L>(k2);
  D k_real = AsDoubles(k + L::SplatBits(kRoundShiftBits)) - L::Splat(kRoundShift);
  auto may_be_subnormal = k_real <= L::Splat(-1022.0);
  if (!Any(may_be_subnormal)) return result;
  // Subnormal range: with a = (hi + lo) * 2^(k + 1022) < 1, the result is
  // a * 2^-1022 rounded to a multiple of 2^-1074, that is 1 + a rounded to a
  // multiple of 2^-52: round 1 + a from a double-double, then take 1 away.
  D a_scale = AsDoubles(ShiftLeft(k + L::SplatBits(1022 + 1023), kBy52));
  D a_hi = hi * a_scale;
  D a_lo = lo * a_scale;
  D one = L::Splat(1.0);
  D sum = one + a_hi;
  D sum_err = a_hi - (sum - one);
  D grid = ((sum + (sum_err + a_lo)) - one) * L::Splat(kSmallestNormal);
  // a >= 1 means a normal result, which the first form already has exactly.
  return Select(may_be_subnormal & (a_hi < one), grid, result);
}

// x = 2^k z for x positive and normal, z in [kOffset, 2 kOffset) with
// kOffset = 0.7071...; index (bits 45..51 of bits(x) - bits(kOffset))
// numbers the table interval of z. Adding 2^63 keeps the difference
// non-negative for the logical shift.
template <class L>
inline void ReduceForLog(typename L::D x, typename L::B* index, typename L::D* z,
                         typename L::D* k) {
  using B = typename L::B;
  const uint64_t kOffsetBits = 0x3FE6955500000000ull;
  B shifted = AsBits(x) - L::SplatBits(kOffsetBits) + L::SplatBits(kSignBit);
  *index = ShiftRight(shifted, kBy45) & L::SplatBits(127);
  B k_biased = ShiftRight(shifted, kBy52);  // k + 2048
  *z = AsDoubles(AsBits(x) - ShiftLeft(k_biased, kBy52) + L::SplatBits(kSignBit));
  *k = AsDoubles(k_biased | L::SplatBits(k2Pow52Bits)) - L::Splat(0x1p52 + 2048.0);
}

// log(x) as hi + lo, for x positive and normal, plus exponent_adjust * log 2
// (which undoes a scaling of subnormal arguments). |error| < 2^-74 |log x|
// or 2^-80 absolute, whichever is larger.
template <class L>
inline void Log(typename L::D x, typename L::D exponent_adjust, typename L::D* hi,
                typename L::D* lo) {
  using D = typename L::D;
  using B = typename L::B;
  B index;
  D z, k;
  ReduceForLog<L>(x, &index, &z, &k);
  k = k + exponent_adjust;

  // r = z * invc - 1 is exact by the choice of invc.
  D product, product_err;
  TwoProduct(z, Gather(kLogInvC, index), &product, &product_err);
  D r = (product - L::Splat(1.0)) + product_err;

  // log1p(r) = r - r^2/2 + r^3 P(r), |r| < 0.00546, P the Taylor series.
  D r2, r2_err;
  TwoProduct(r, r, &r2, &r2_err);
  // Estrin's scheme: a short dependency chain.
  D p01 = L::Splat(1.0 / 3.0) + L::Splat(-1.0 / 4.0) * r;
  D p23 = L::Splat(1.0 / 5.0) + L::Splat(-1.0 / 6.0) * r;
  D p45 = L::Splat(1.0 / 7.0) + L::Splat(-1.0 / 8.0) * r;
  D p = (p01 + r2 * p23) + (r2 * r2) * (p45 + r2 * L::Splat(1.0 / 9.0));
  D cubic_part = (r * r2) * p;

  // k log2 + log(1/invc) + r - r^2/2, summed without error: the first sum
  // is exact (both terms are multiples of 2^-42 below 2^10), and |s2| is
  // either 0 or above 0.002 > r^2/2.
  const double kLn2Hi = 0x1.62e42fefa38p-1;  // 42 bits: k * kLn2Hi is exact
  const double kLn2Lo = 0x1.ef35793c7673p-45;
  D s1 = k * L::Splat(kLn2Hi) + Gather(kLogNegLogInvCHi, index);
  D s2, e2, s3, e3;
  TwoSum(s1, r, &s2, &e2);
  FastTwoSum(s2, r2 * L::Splat(-0.5), &s3, &e3);
  D small = e2 + e3;
  small = small + r2_err * L::Splat(-0.5);
  small = small + cubic_part;
  small = small + (k * L::Splat(kLn2Lo) + Gather(kLogNegLogInvCLo, index));
  *hi = s3;
  *lo = small;
}

// exp(zh + zl) as hi * 2^k + lo * 2^k before the final rounding, for
// |zh| <= 800 and |zl| <= 2^-40 |zh|; relative error below 2^-80.
template <class L>
inline typename L::D Exp(typename L::D zh, typename L::D zl) {
  using D = typename L::D;
  using B = typename L::B;
  // Beyond +-800 the result is +inf or 0 anyway; the bound keeps k small.
  D z = Min(Max(zh, L::Splat(-800.0)), L::Splat(800.0));
  // n = round(z * 128 / log 2); z = n log2/128 + r, |r| <= log2/256.
  D n_shifted = z * L::Splat(0x1.71547652b82fep+7) + L::Splat(kRoundShift);
  B n = AsBits(n_shifted) - L::SplatBits(kRoundShiftBits);
  D n_real = n_shifted - L::Splat(kRoundShift);
  const double kLn2By128Hi = 0x1.62e42fef8p-8;  // 34 bits: n * hi is exact
  const double kLn2By128Lo = 0x1.1cf79abc9e3b4p-43;
  D r_head = z - n_real * L::Splat(kLn2By128Hi);  // exact (Sterbenz)
  D rh, rl;
  TwoSum(r_head, zl - n_real * L::Splat(kLn2By128Lo), &rh, &rl);

  // expm1(rh + rl) = rh + rh^2/2 + rh^3 Q(rh) + rl (1 + rh).
  D q2, q2_err;
  TwoProduct(rh, rh, &q2, &q2_err);
  D q = (L::Splat(1.0 / 6.0) + L::Splat(1.0 / 24.0) * rh) +
        q2 * ((L::Splat(1.0 / 120.0) + L::Splat(1.0 / 720.0) * rh) + q2 * L::Splat(1.0 / 5040.0));
  D ph, pl;
  FastTwoSum(rh, q2 * L::Splat(0.5), &ph, &pl);
  D tail = q2_err * L::Splat(0.5) + (rh * q2) * q;
  tail = tail + (rl + rl * rh);
  pl = pl + tail;

  // 2^(j/128) (1 + ph + pl), j = n mod 128.
  B j = n & L::SplatBits(127);
  D th = Gather(kExp2Hi, j);
  D tl = Gather(kExp2Lo, j);
  D a, a_err, s, s_err;
  TwoProduct(th, ph, &a, &a_err);
  FastTwoSum(th, a, &s, &s_err);
  D lo = s_err + (a_err + (th * pl + (tl + tl * ph)));

  // k = floor(n / 128), through a bias so that the shift is logical.
  B k = ShiftRight(n + L::SplatBits(kShiftBias), kBy7) - L::SplatBits(kShiftBias >> 7);
  // |z| < 707 keeps k in [-1021, 1021].
  auto ordinary = (zh > L::Splat(-707.0)) & (zh < L::Splat(707.0));
  return ScaleAndRound<L>(s, lo, k, ordinary);
}

// x^y for positive normal x, with exponent_adjust added to x's exponent.
template <class L>
inline typename L::D PowNormal(typename L::D x, typename L::D exponent_adjust, double y) {
  using D = typename L::D;
  D hi, lo;
  Log<L>(x, exponent_adjust, &hi, &lo);
  D y_v = L::Splat(y);
  D zh, z_err;
  TwoProduct(y_v, hi, &zh, &z_err);
  return Exp<L>(zh, z_err + y_v * lo);
}

// x^y for every double x, y > 0 one of the fixed exponents.
template <class L>
inline typename L::D Pow(typename L::D x, double y) {
  using D = typename L::D;
  auto normal = (x >= L::Splat(kSmallestNormal)) & (x < L::Splat(kInfinity));
  if (All(normal)) return PowNormal<L>(x, L::Splat(0.0), y);
  // Rare lanes: subnormals are scaled by 2^54 first; the other lanes get a
  // harmless argument and then their fixed result.
  auto subnormal = (x > L::Splat(0.0)) & (x < L::Splat(kSmallestNormal));
  D safe = Select(subnormal, x * L::Splat(0x1p54), Select(normal, x, L::Splat(1.0)));
  D adjust = Select(subnormal, L::Splat(-54.0), L::Splat(0.0));
  D computed = PowNormal<L>(safe, adjust, y);
  D magnitude = AsDoubles(AsBits(x) & L::SplatBits(~kSignBit));
  D special = Select(x == L::Splat(0.0), L::Splat(0.0),
                     Select(magnitude == L::Splat(kInfinity), magnitude,
                            Select(x < L::Splat(0.0), AsDoubles(L::SplatBits(kQuietNaNBits)),
                                   x + x)));
  return Select(normal | subnormal, computed, special);
}

// The entry points are never inlined: the fused operations of the powers
// stay in these functions, apart from the callers' code (the colour
// conversions, which must not fuse), so that a check of the machine code
// can tell the two apart.
#define FIXED_POWER_ENTRY __attribute__((noinline))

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

// s^3 for every double s.
template <class L>
FIXED_POWER_ENTRY typename L::D Cube(typename L::D s) {
  using D = typename L::D;
  D magnitude = AsDoubles(AsBits(s) & L::SplatBits(~kSignBit));
  // For 2^-300 <= |s| <= 2^300 the products below are those of CubeNormal
  // on the mantissa, scaled by powers of two that keep every term normal:
  // the same bits, without the unpacking and scaling.
  if (All((magnitude >= L::Splat(0x1p-300)) & (magnitude <= L::Splat(0x1p300)))) {
    D square, square_err, cube, cube_err;
    TwoProduct(s, s, &square, &square_err);
    TwoProduct(square, s, &cube, &cube_err);
    return cube + (cube_err + square_err * s);
  }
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

}  // namespace
}  // namespace fixed_powers

#endif  // POWERS_POW_CORE_H
