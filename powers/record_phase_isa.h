// The record phase of the non-integer powers PowLinearise, PowCompand and
// PowEncode (non_integer_powers_isa.h), written once over a lane type L: the
// phase over the binades the colour kernels meet, which accepts a lane
// only when its rounding test proves the result correctly rounded.
//
// For x in a power's domain [kDomainStart, kDomainEnd) of binades
// [2^j w, 2^(j+1) w) (w = 0.7071..., 256 records a binade,
// tables/record_tables.h): one shift of bits(x) - bits(kDomainStart)
// numbers x's record, which holds c = invc 2^-j, th and tl
// (powers/generate/gen_record_tables.py), so that
//
//   r = x c - 1 exactly (one fused operation), x^y = T (1 + r)^y,
//   T = 2^(y j) invc^-y = th (1 + tl) to 2^-106,
//
// with no exponent arithmetic and no final scaling. With ph + pe = y r as an
// exact product and r^2 q(r) the binomial series from r^2 on, s + lo is
// T (1 + r)^y, in one of two orders of operations:
//
//   plain (the scalar path, which has no fused multiply-add):
//     q by Estrin's scheme, plain operations,
//     pl = (pe + (tl + tl ph)) + r^2 q(r),
//     th + th ph = s + s_err,  th ph = a + a_err  (both exact),
//     lo = (s_err + a_err) + th pl;
//   fused (the lane types with MultiplyAdd: AVX2, AVX-512, NEON), each step one
//   rounding:
//     q by Estrin's scheme, fused,  pl = r^2 q + (pe + (tl + tl ph)),
//     s = th + th ph,  se = th ph + (th - s)  (th - s is exact),
//     lo = th pl + se.
//
// The generator bounds the error of s + lo for each order, operation by
// operation over the whole domain, and writes the rounding test's bound B
// only where it proves the test for both: docs/powers-error-analysis.md.
//
// Rounding test: with err = s B (exact), if s + (lo + err) and
// s + (lo - err) round to the same double, the exact power rounds to it as
// well. Whichever order a path takes, a lane it accepts holds the correctly
// rounded power.
#ifndef POWERS_RECORD_PHASE_ISA_H
#define POWERS_RECORD_PHASE_ISA_H

#include "lanes/inlining.h"
#include "lanes/lanes.h"
#include "powers/double_double_isa.h"

namespace fixed_powers {
namespace {

// The phase for the records of one power (tables/record_tables.h).
template <class Records>
struct RecordPhase {
  template <class L>
  static constexpr bool kFused = L::kHasMultiplyAdd;

  template <class L>
  static COLOUR_INLINE typename L::M InDomain(typename L::D x) {
    return (x >= L::Splat(Records::kDomainStart)) & (x < L::Splat(Records::kDomainEnd));
  }

  // x's record, for x in the domain: one shift of its bits' offset from the
  // domain's start. Outside the domain (negative and NaN arguments
  // included) the offset wraps or runs past the last record, so that
  // index < kRecords is the domain test too, in one integer compare.
  template <class L>
  static COLOUR_INLINE typename L::B RecordIndex(typename L::D x) {
    return ShiftRight(AsBits(x) - L::SplatBits(Records::kDomainStartBits),
                      lanes::ShiftCount<Records::kIndexShift>{});
  }

  // The series' coefficients c2 .. cn, binomial(y, k) rounded.
  static constexpr const double* kSeries = Records::kSeries;
  static constexpr int kCount = sizeof(Records::kSeries) / sizeof(Records::kSeries[0]);
  static_assert(kCount >= 5 && kCount <= 7, "series of 5, 6 or 7 coefficients");

  // r^2 q(r) = c2 r^2 + c3 r^3 + ... + cn r^n in the plain order, by
  // Estrin's scheme with each pair's power of r applied at once (a short
  // chain of dependent operations; the generator's analysis follows it).
  template <class L>
  static COLOUR_INLINE typename L::D SeriesTimesR2(typename L::D r, typename L::D r2) {
    using D = typename L::D;
    constexpr const double* c = kSeries;
    const D p0 = L::Splat(c[0]) + L::Splat(c[1]) * r;
    const D p1 = L::Splat(c[2]) + L::Splat(c[3]) * r;
    const D r4 = r2 * r2;
    const D r6 = r4 * r2;
    const D head = r2 * p0 + r4 * p1;
    if constexpr (kCount == 5) {
      return head + r6 * L::Splat(c[4]);
    } else if constexpr (kCount == 6) {
      return head + r6 * (L::Splat(c[4]) + L::Splat(c[5]) * r);
    } else {
      return head + r6 * ((L::Splat(c[4]) + L::Splat(c[5]) * r) + r2 * L::Splat(c[6]));
    }
  }

  // q(r) = c2 + c3 r + ... + cn r^(n-2) in the fused order: Estrin's scheme
  // again, each step one fused operation (Horner's scheme has one operation
  // less and a chain twice as long, which a core with long fused latencies,
  // as llvm-mca models Apple's, cannot hide).
  template <class L>
  static COLOUR_INLINE typename L::D FusedSeries(typename L::D r, typename L::D r2) {
    using D = typename L::D;
    auto c = [](int k) { return L::Splat(kSeries[k]); };
    const D p0 = MultiplyAdd(c(1), r, c(0));
    const D p1 = MultiplyAdd(c(3), r, c(2));
    D p2;
    if constexpr (kCount == 5) {
      p2 = c(4);
    } else if constexpr (kCount == 6) {
      p2 = MultiplyAdd(c(5), r, c(4));
    } else {
      p2 = MultiplyAdd(c(6), r2, MultiplyAdd(c(5), r, c(4)));
    }
    return MultiplyAdd(r2 * r2, p2, MultiplyAdd(r2, p1, p0));
  }

  // The record phase before its test: x^y = s + lo within the proven bound of
  // L's order, for x in the domain and `index` its record.
  template <class L>
  static COLOUR_INLINE void Approximate(typename L::D x, typename L::B index, typename L::D* s,
                                        typename L::D* lo) {
    using D = typename L::D;
    D c, th, tl;
    GatherRecord(Records::kTable, index, &c, &th, &tl);
    const D r = MultiplySubtractExact(x, c, L::Splat(1.0));
    D ph, pe;
    TwoProduct(L::Splat(Records::kExponent), r, &ph, &pe);
    const D r2 = r * r;
    if constexpr (kFused<L>) {
      const D pl = MultiplyAdd(r2, FusedSeries<L>(r, r2), pe + MultiplyAdd(tl, ph, tl));
      *s = MultiplyAdd(th, ph, th);
      *lo = MultiplyAdd(th, pl, MultiplyAdd(th, ph, th - *s));
    } else {
      // pl = (1 + tl)(1 + r)^y - 1 - ph; th (1 + ph + pl) = s + lo, with
      // a + a_err = th ph exactly.
      const D pl = (pe + (tl + tl * ph)) + SeriesTimesR2<L>(r, r2);
      D a, a_err, s_err;
      TwoProduct(th, ph, &a, &a_err);
      FastTwoSum(th, a, s, &s_err);
      *lo = (s_err + a_err) + th * pl;
    }
  }

  // The rounding test with the records' bound: *result correctly rounded
  // in the lanes of the returned mask.
  template <class L>
  static COLOUR_INLINE typename L::M Rounded(typename L::D s, typename L::D lo,
                                             typename L::D* result) {
    return RoundingTest<L>(s, lo, Records::kTestBound, result);
  }

  // The fast path: true, with *result, when every lane lies in the domain
  // (decided before any load) and passes the test.
  template <class L>
  static COLOUR_INLINE bool Fast(typename L::D x, typename L::D* result) {
    if constexpr (!kFused<L>) {
      if (__builtin_expect(!All(InDomain<L>(x)), 0)) return false;
    }
    const typename L::B index = RecordIndex<L>(x);
    if constexpr (kFused<L>) {
      // One integer compare: no lane's index beyond the last record.
      if (__builtin_expect(Any(L::SplatBits(Records::kRecords - 1) < index), 0)) return false;
    }
    typename L::D s, lo;
    Approximate<L>(x, index, &s, &lo);
    return __builtin_expect(All(Rounded<L>(s, lo, result)), 1);
  }
};

}  // namespace
}  // namespace fixed_powers

#endif  // POWERS_RECORD_PHASE_ISA_H
