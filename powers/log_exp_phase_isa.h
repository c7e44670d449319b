// The log-exp phase of the three non-integer powers, shared by every path:
// LogExpPow(x, y) = x^y for every double x and the fixed exponents y,
// written once over a lane type L. The other phases
// (non_integer_powers_isa.h) hand it every argument outside the records'
// domain; it performs the same IEEE operations on every lane type, so its
// bits are the same on every path.
//
// Method: x^y = exp(y log x), both in double-double arithmetic. log uses a
// 128-entry table of short reciprocals (the reduced argument times invc,
// minus 1, is exact) and a degree-9 polynomial of log1p; exp uses a 128-entry
// table of 2^(j/128) and a degree-7 polynomial of expm1. One rounding to
// double ends the function; a result in the subnormal range is rounded
// there directly (not twice). A rounding test with the bound the generator
// proves (docs/powers-error-analysis.md) decides the lanes whose result is
// normal; the rest (about one in 2^18 of random arguments, every one of
// chosen ones, and results near the ends of the range but for those far
// beyond) take the triple-logarithm phase, and what it leaves the midpoint
// phase (midpoint_phase_isa.h), so that every result is correctly rounded.
#ifndef POWERS_LOG_EXP_PHASE_ISA_H
#define POWERS_LOG_EXP_PHASE_ISA_H

#include <stdint.h>

#include "lanes/inlining.h"
#include "powers/double_double_isa.h"
#include "powers/midpoint_phase_isa.h"
#include "powers/tables/log_exp_tables.h"

namespace fixed_powers {
namespace {

// x = 2^k z for x positive and normal, z in [kOffset, 2 kOffset) with
// kOffset = 0.7071...; index (bits 45..51 of bits(x) - bits(kOffset))
// numbers the table interval of z. Adding 2^63 keeps the difference
// non-negative for the logical shift.
template <class L>
inline void ReduceForLog(typename L::D x, typename L::B* index, typename L::D* z,
                         typename L::D* k) {
  using B = typename L::B;
  B shifted = AsBits(x) - L::SplatBits(kLogOffsetBits) + L::SplatBits(kSignBit);
  *index = ShiftRight(shifted, kBy45) & L::SplatBits(127);
  B k_biased = ShiftRight(shifted, kBy52);  // k + 2048
  *z = AsDoubles(AsBits(x) - ShiftLeft(k_biased, kBy52) + L::SplatBits(kSignBit));
  *k = AsDoubles(k_biased | L::SplatBits(k2Pow52Bits)) - L::Splat(0x1p52 + 2048.0);
}

// log(x) as hi + lo, for x positive and normal, plus exponent_adjust * log 2
// (which undoes a scaling of subnormal arguments). |error| <= 2^-73.98
// absolute, for every x (docs/powers-error-analysis.md), mostly the rounding
// of the cubic part, which lo holds.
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
  // either 0 or at least 0.0012997 > r^2/2.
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

// exp(zh + zl) = (*s + *lo) 2^*k before the final rounding, for
// |zh| <= 800 and |zl| <= 2^-22 (zl holds y times log's low part).
template <class L>
inline void Exp(typename L::D zh, typename L::D zl, typename L::D* s, typename L::D* lo,
                typename L::B* k) {
  using D = typename L::D;
  using B = typename L::B;
  // Beyond +-800 the result is +inf or 0 anyway; the bound keeps k small.
  D z = Min(Max(zh, L::Splat(-800.0)), L::Splat(800.0));
  // n = round(z * 128 / log 2); z = n log2/128 + r, |r| <= log2/256.
  D n_shifted = z * L::Splat(k128ByLn2) + L::Splat(kRoundShift);
  B n = AsBits(n_shifted) - L::SplatBits(kRoundShiftBits);
  D n_real = n_shifted - L::Splat(kRoundShift);
  // Exact: both are multiples of 2^-61, and the difference is below 2^-8.
  D r_head = z - n_real * L::Splat(kLn2By128Hi);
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
  D a, a_err, s_err;
  TwoProduct(th, ph, &a, &a_err);
  FastTwoSum(th, a, s, &s_err);
  *lo = s_err + (a_err + (th * pl + (tl + tl * ph)));

  // k = floor(n / 128), through a bias so that the shift is logical.
  *k = ShiftRight(n + L::SplatBits(kShiftBias), kBy7) - L::SplatBits(kShiftBias >> 7);
}

// x^y for positive normal x, with exponent_adjust added to x's exponent:
// correctly rounded in the lanes of `wanted`, whose arguments before any
// scaling are `original` (the lanes the test leaves undecided take the
// midpoint phase).
template <class L>
inline typename L::D LogExpPowNormal(typename L::D x, typename L::D exponent_adjust, double y,
                                     typename L::D original, typename L::M wanted) {
  using D = typename L::D;
  D hi, lo;
  Log<L>(x, exponent_adjust, &hi, &lo);
  D y_v = L::Splat(y);
  D zh, z_err;
  TwoProduct(y_v, hi, &zh, &z_err);
  D s, s_lo;
  typename L::B k;
  Exp<L>(zh, z_err + y_v * lo, &s, &s_lo, &k);
  // |z| < 707 keeps k in [-1021, 1021]: the result (s + s_lo) 2^k rounded
  // is normal, and the test's decision holds for it.
  const typename L::M ordinary = (zh > L::Splat(-707.0)) & (zh < L::Splat(707.0));
  const D result = ScaleAndRound<L>(s, s_lo, k, ordinary);
  // The test's own rounding of s + s_lo goes unused: on an ordinary lane,
  // `result` is that value times 2^k.
  D unscaled;
  const typename L::M accepted = ordinary & RoundingTest<L>(s, s_lo, kLogExpTestBound, &unscaled);
  if (__builtin_expect(All(accepted), 1)) return result;
  // Beyond e^710.5 > 2^1025 the power overflows, below e^-746 < 2^-1076 it
  // rounds to 0, whatever the phase's small error.
  const typename L::M decided = accepted | (zh >= L::Splat(710.5)) | (zh <= L::Splat(-746.0));
  if (All(decided)) return result;
  return RoundUndecidedLanes<L>(original, y, result, wanted, decided);
}

// x^y where it is fixed: +0 for +-0, +inf for +-inf, NaN for negative x
// and for NaN (the input NaN, quieted); any value elsewhere.
template <class L>
COLOUR_INLINE typename L::D FixedResults(typename L::D x) {
  const typename L::D magnitude = AsDoubles(AsBits(x) & L::SplatBits(~kSignBit));
  return Select(x == L::Splat(0.0), L::Splat(0.0),
                Select(magnitude == L::Splat(kInfinity), magnitude,
                       Select(x < L::Splat(0.0), AsDoubles(L::SplatBits(kQuietNaNBits)), x + x)));
}

// x^y for every double x, y > 0 one of the fixed exponents, in the lanes
// of `wanted` (the others' results are discarded: they never take the
// midpoint phase).
template <class L>
inline typename L::D LogExpPow(typename L::D x, double y, typename L::M wanted) {
  using D = typename L::D;
  auto normal = (x >= L::Splat(kSmallestNormal)) & (x < L::Splat(kInfinity));
  if (All(normal)) return LogExpPowNormal<L>(x, L::Splat(0.0), y, x, wanted);
  // Rare lanes: subnormals are scaled by 2^54 first; the other lanes get a
  // harmless argument and then their fixed result (alone, with no
  // logarithm or exponential, when no wanted lane has more).
  auto subnormal = (x > L::Splat(0.0)) & (x < L::Splat(kSmallestNormal));
  D special = FixedResults<L>(x);
  if (!Any((normal | subnormal) & wanted)) return special;
  D safe = Select(subnormal, x * L::Splat(0x1p54), Select(normal, x, L::Splat(1.0)));
  D adjust = Select(subnormal, L::Splat(-54.0), L::Splat(0.0));
  D computed = LogExpPowNormal<L>(safe, adjust, y, x, (normal | subnormal) & wanted);
  return Select(normal | subnormal, computed, special);
}

}  // namespace
}  // namespace fixed_powers

#endif  // POWERS_LOG_EXP_PHASE_ISA_H
