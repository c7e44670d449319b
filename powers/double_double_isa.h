// Double-double helpers of the powers, written once over a lane type L
// (lanes/): powers of two and the one final rounding of a scaled
// double-double, with the bit constants they use; the exact sums come from
// lanes/exact_sums.h. In an unnamed namespace, as everything written over
// a lane type is (lanes/lanes.h).
#ifndef POWERS_DOUBLE_DOUBLE_ISA_H
#define POWERS_DOUBLE_DOUBLE_ISA_H

#include <stdint.h>

#include "lanes/exact_sums.h"
#include "lanes/inlining.h"
#include "lanes/lanes.h"

namespace fixed_powers {
namespace {

constexpr double kInfinity = __builtin_inf();
constexpr double kSmallestNormal = 0x1p-1022;
constexpr uint64_t kQuietNaNBits = 0x7FF8000000000000ull;
constexpr uint64_t kSignBit = 0x8000000000000000ull;
constexpr uint64_t kMantissaBits = 0x000FFFFFFFFFFFFFull;
constexpr uint64_t kOneBits = 0x3FF0000000000000ull;     // 1.0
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

using lanes::FastTwoSum;
using lanes::TwoSum;

// The rounding test of every phase whose error a generator proves (docs/
// powers-error-analysis.md): with err = s bound (exact, the bound being a
// power of two), the lanes where s + (lo + err) and s + (lo - err) round to
// the same double, *rounded; an exact value within the proven error of
// s + lo, below what the bound tolerates, rounds to it as well.
template <class L>
COLOUR_INLINE typename L::M RoundingTest(typename L::D s, typename L::D lo, double bound,
                                         typename L::D* rounded) {
  using D = typename L::D;
  const D err = s * L::Splat(bound);
  const D up = s + (lo + err);
  const D down = s + (lo - err);
  *rounded = up;
  return up == down;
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

}  // namespace
}  // namespace fixed_powers

#endif  // POWERS_DOUBLE_DOUBLE_ISA_H
