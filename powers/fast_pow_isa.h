// The three non-integer powers PowLinearise, PowCompand and PowEncode
// (contract in fixed_powers.h), written once over a lane type L: a fast
// phase over the binades the colour kernels meet, which accepts a lane only
// when its rounding test proves the result correctly rounded; behind it a
// precise phase for the other lanes of the domain, and the accurate phase
// (accurate_pow_isa.h) for every argument outside it. Calls reach them by
// the routes of power_route_isa.h.
//
// Fast phase, for x in a power's domain [kDomainStart, kDomainEnd) of
// binades [2^j w, 2^(j+1) w) (w = 0.7071..., 256 records a binade,
// fast_pow_tables.h): one shift of bits(x) - bits(kDomainStart) numbers x's
// record, which holds c = invc 2^-j, th and tl
// (powers/generate/gen_fast_pow_tables.py), so that
//
//   r = x c - 1 exactly (one fused operation), x^y = T (1 + r)^y,
//   T = 2^(y j) invc^-y = th (1 + tl) to 2^-106,
//
// with no exponent arithmetic and no final scaling. With ph + pe = y r as an
// exact product and r^2 q(r) the binomial series from r^2 on, s + lo is
// T (1 + r)^y, in one of two orders of operations:
//
//   plain (the scalar path, which has no fused multiply-add, and AVX-512):
//     q by Estrin's scheme, plain operations,
//     pl = (pe + (tl + tl ph)) + r^2 q(r),
//     th + th ph = s + s_err,  th ph = a + a_err  (both exact),
//     lo = (s_err + a_err) + th pl;
//   fused (the lane types with MultiplyAdd: AVX2, NEON), each step one
//   rounding:
//     q by Estrin's scheme, fused,  pl = r^2 q + (pe + (tl + tl ph)),
//     s = th + th ph,  se = th ph + (th - s)  (th - s is exact),
//     lo = th pl + se.
//
// The generator bounds the error of s + lo for each order, operation by
// operation over the whole domain, and writes each order's rounding-test
// bound only where it proves the test: docs/powers-error-analysis.md.
//
// Rounding test: with err = s B (exact), if s + (lo + err) and
// s + (lo - err) round to the same double, the exact power rounds to it as
// well (B proven for both orders). Lanes that fail the test (a small share:
// docs/powers-error-analysis.md) take the precise phase (the same record,
// the series in double-double arithmetic); lanes outside the domain (NaN,
// infinities, zero, negative and subnormal arguments included) take the
// accurate phase. Whichever order a path takes, a lane it accepts
// holds the correctly rounded power, and so do the precise and accurate
// phases, which are the same operations on every path: every path returns
// the same bits.
//
// On AVX-512 a phase with its tables in registers runs in front of all this
// (register_table_pow_avx512.h, through the hook of front_phase.h): it
// accepts only results it proves correctly rounded, and so the bits of
// every other path.
#ifndef POWERS_FAST_POW_ISA_H
#define POWERS_FAST_POW_ISA_H

#include <stdint.h>

#include "lanes/lanes_triple.h"
#include "lanes/inlining.h"
#include "powers/accurate_pow_isa.h"
#include "powers/double_double_isa.h"
#include "powers/fast_pow_tables.h"
#include "powers/fixed_powers.h"
#include "powers/front_phase.h"
#include "powers/power_route_isa.h"

// The one user of the front-phase hook: on AVX-512, phases with their
// tables in registers.
#if defined(__AVX512F__) && defined(__AVX512DQ__)
#include "powers/register_table_pow_avx512.h"
#endif

namespace fixed_powers {
namespace {

// x^y for every double x, y the exponent of the fast phase `Phase`: the
// fast phase where its test proves the rounding, else the precise phase (in
// the domain) or the accurate Pow. A power of power_route_isa.h.
template <class Phase>
struct FastPow {
  template <class L>
  using Front = FrontPhase<L, Phase>;

  template <class L>
  static constexpr bool kFused = L::kHasMultiplyAdd;

  template <class L>
  static COLOUR_INLINE typename L::M InDomain(typename L::D x) {
    return (x >= L::Splat(Phase::kDomainStart)) & (x < L::Splat(Phase::kDomainEnd));
  }

  // x's record, for x in the domain: one shift of its bits' offset from the
  // domain's start. Outside the domain (negative and NaN arguments
  // included) the offset wraps or runs past the last record, so that
  // index < kRecords is the domain test too, in one integer compare.
  template <class L>
  static COLOUR_INLINE typename L::B RecordIndex(typename L::D x) {
    return ShiftRight(AsBits(x) - L::SplatBits(Phase::kDomainStartBits),
                      lanes::ShiftCount<Phase::kIndexShift>{});
  }

  // The series' coefficients c2 .. cn, binomial(y, k) rounded.
  static constexpr const double* kSeries = Phase::kSeries;
  static constexpr int kCount = sizeof(Phase::kSeries) / sizeof(Phase::kSeries[0]);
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

  // The fast phase before its test: x^y = s + lo within the proven bound of
  // L's order, for x in the domain and `index` its record.
  template <class L>
  static COLOUR_INLINE void Approximate(typename L::D x, typename L::B index,
                                             typename L::D* s, typename L::D* lo) {
    using D = typename L::D;
    D c, th, tl;
    GatherRecord(Phase::kTable, index, &c, &th, &tl);
    const D r = MultiplySubtractExact(x, c, L::Splat(1.0));
    D ph, pe;
    TwoProduct(L::Splat(Phase::kExponent), r, &ph, &pe);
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

  // The rounding test: *result = s + (lo + err), correctly rounded in the
  // lanes of the returned mask.
  template <class L>
  static COLOUR_INLINE typename L::M Rounded(typename L::D s, typename L::D lo,
                                                  typename L::D* result) {
    using D = typename L::D;
    const D err = s * L::Splat(Phase::kTestBound);
    const D up = s + (lo + err);
    const D down = s + (lo - err);
    *result = up;
    return up == down;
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
      if (__builtin_expect(Any(L::SplatBits(Phase::kRecords - 1) < index), 0)) return false;
    }
    typename L::D s, lo;
    Approximate<L>(x, index, &s, &lo);
    return __builtin_expect(All(Rounded<L>(s, lo, result)), 1);
  }

  // Every lane of one register: the fast phase where x lies in the domain
  // (the other lanes compute garbage from record 0) and its test accepts,
  // the precise phase for the domain's other lanes, the accurate Pow
  // outside the domain.
  template <class L>
  static COLOUR_OUT_OF_LINE typename L::D Each(typename L::D x) {
    using D = typename L::D;
    using M = typename L::M;
    const M in_domain = InDomain<L>(x);
    // A register with no lane in the domain (of NaNs, say) takes the
    // accurate phase alone.
    if (!Any(in_domain)) return Pow<L>(x, Phase::kExponent);
    // The record index, made 0 outside the domain (Select only moves bits,
    // so the index may pass through it as a double).
    const typename L::B index =
        AsBits(Select(in_domain, AsDoubles(RecordIndex<L>(x)), L::Splat(0.0)));
    D s, lo, fast;
    Approximate<L>(x, index, &s, &lo);
    const M accepted = in_domain & Rounded<L>(s, lo, &fast);
    if (All(accepted)) return fast;
    // The precise phase only where a lane of the domain failed the test: a
    // kernel's register of arguments out of the domain mixed with the 1.0
    // of its lanes on a linear branch needs none.
    const M rejected = Select(accepted, L::Splat(0.0), Select(in_domain, L::Splat(1.0), L::Splat(0.0))) ==
                       L::Splat(1.0);
    const D precise = Any(rejected) ? Precise<L>(x) : fast;
    const D accurate = All(in_domain) ? precise : Pow<L>(x, Phase::kExponent);
    return Select(accepted, fast, Select(in_domain, precise, accurate));
  }

  // The precise phase, for x in the domain (the other lanes compute on 1):
  // the same record and r, and x^y = th (1 + tl) (1 + S), S = (1 + r)^y - 1
  // summed to r^13 by Horner's scheme in double-double arithmetic, then
  // rounded once. Its error before the rounding is measured, not proven
  // (docs/powers-error-analysis.md): it rounds correctly unless the exact
  // power lies within about that error of a midpoint. The same operations
  // on every path.
  template <class L>
  static typename L::D Precise(typename L::D x) {
    using D = typename L::D;
    const D safe = Select(InDomain<L>(x), x, L::Splat(1.0));
    D c, th, tl;
    GatherRecord(Phase::kTable, RecordIndex<L>(safe), &c, &th, &tl);
    const D r = MultiplySubtractExact(safe, c, L::Splat(1.0));

    // q = C_j + r q from j = 12 down to 1, q = C_13 first; S = r q.
    constexpr const double* k = Phase::kPreciseSeries;
    constexpr int kTerms = sizeof(Phase::kPreciseSeries) / sizeof(Phase::kPreciseSeries[0]) / 2;
    D qh = L::Splat(k[2 * (kTerms - 1)]), ql = L::Splat(k[2 * kTerms - 1]);
    for (int j = kTerms - 2; j >= 0; --j) {
      D ph, pe, sh, se;
      TwoProduct(qh, r, &ph, &pe);
      pe = pe + ql * r;
      TwoSum(L::Splat(k[2 * j]), ph, &sh, &se);
      se = se + (pe + L::Splat(k[2 * j + 1]));
      FastTwoSum(sh, se, &qh, &ql);
    }
    D sh, sl;
    TwoProduct(qh, r, &sh, &sl);
    sl = sl + ql * r;

    // V = (1 + tl)(1 + S) - 1 = S + tl + tl S, then th (1 + V).
    D vh, vl;
    TwoSum(sh, tl, &vh, &vl);
    vl = vl + (sl + tl * sh);
    FastTwoSum(vh, vl, &vh, &vl);
    D a, a_err, s, s_err;
    TwoProduct(th, vh, &a, &a_err);
    FastTwoSum(th, a, &s, &s_err);
    return s + (s_err + (a_err + th * vl));
  }
};

using LinearisePower = FastPow<LineariseFastPhase>;
using CompandPower = FastPow<CompandFastPhase>;
using EncodePower = FastPow<EncodeFastPhase>;

template <class L>
COLOUR_INLINE typename L::D PowLinearise(typename L::D x) {
  return PowerRoute<L, LinearisePower>::Of(x);
}

template <class L>
COLOUR_INLINE typename L::D PowCompand(typename L::D t) {
  return PowerRoute<L, CompandPower>::Of(t);
}

template <class L>
COLOUR_INLINE typename L::D PowEncode(typename L::D v) {
  return PowerRoute<L, EncodePower>::Of(v);
}

}  // namespace
}  // namespace fixed_powers

#endif  // POWERS_FAST_POW_ISA_H
