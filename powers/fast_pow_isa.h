// The three non-integer powers PowLinearise, PowCompand and PowEncode
// (contract in fixed_powers.h), written once over a lane type L: a fast
// phase over the binades the colour kernels meet, which accepts a lane only
// when its rounding test proves the result correctly rounded; behind it a
// precise phase for the other lanes of the domain, and the accurate phase
// (accurate_pow_isa.h) for every argument outside it.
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
// exact product and r^2 q(r) the binomial series from r^2 on (Estrin's
// scheme, plain operations),
//
//   pl = (pe + (tl + tl ph)) + r^2 q(r),
//   th + th ph = s + s_err,  th ph = a + a_err  (both exact),
//   lo = (s_err + a_err) + th pl,
//
// and s + lo is T (1 + r)^y. The generator bounds the error of s + lo,
// operation by operation over the whole domain, and writes the rounding
// test's bound kTestBound only where it proves the test:
// docs/powers-error-analysis.md.
//
// Rounding test: with err = s kTestBound, if s + (lo + err) and
// s + (lo - err) round to the same double, the exact power rounds to it as
// well. Lanes that fail the test (about 0.04% for PowLinearise, 0.002% for
// the others) take the precise phase (the same record, the series in
// double-double arithmetic); lanes outside the domain (NaN, infinities,
// zero, negative and subnormal arguments included) take the accurate
// phase. A register with no such lane skips both; the three registers of
// the three-channel lane type run the fast phase interleaved and skip both
// when all their lanes pass (else each register decides on its own). Every
// lane type performs the same operations, so the decisions and the results
// are the same on every path.
//
// On AVX-512 a phase with its tables in registers runs in front of all this
// (register_table_pow_avx512.h, through the hook of front_phase.h): it
// accepts only results it proves correctly rounded, and so the bits of
// every other path; a register with a lane it rejects takes the phases
// here as a whole.
#ifndef POWERS_FAST_POW_ISA_H
#define POWERS_FAST_POW_ISA_H

#include <stdint.h>

#include "lanes/lanes_triple.h"
#include "powers/accurate_pow_isa.h"
#include "powers/double_double_isa.h"
#include "powers/fast_pow_tables.h"
#include "powers/fixed_powers.h"
#include "powers/front_phase.h"

// The one user of the front-phase hook: on AVX-512, phases with their
// tables in registers.
#if defined(__AVX512F__) && defined(__AVX512DQ__)
#include "powers/register_table_pow_avx512.h"
#endif

namespace fixed_powers {
namespace {

// r^2 q(r) = c2 r^2 + c3 r^3 + ... + cn r^n, by Estrin's scheme with each
// pair's power of r applied at once (a short chain of dependent operations;
// the generator's error analysis follows this order).
template <class L, class Phase>
inline typename L::D SeriesTimesR2(typename L::D r, typename L::D r2) {
  using D = typename L::D;
  constexpr const double* c = Phase::kSeries;
  constexpr int kCount = sizeof(Phase::kSeries) / sizeof(Phase::kSeries[0]);
  static_assert(kCount >= 5 && kCount <= 7, "series of 5, 6 or 7 coefficients");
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

// x^y for every double x: the fast phase of `Phase` where its test proves
// the rounding, else the precise phase (in the domain) or the accurate Pow.
// L is a lane type or the three-register lane type (lanes_triple::Lanes),
// whose registers then run the fast phase interleaved, operation by
// operation: the powers are chains of dependent operations about 80
// instructions long for each register, and with one register after the
// other the CPU's window of instructions in flight holds little more than
// one chain, whose latency then bounds the time; three chains side by side
// fill the pipeline.
//
// Of() is the fast path, inline in its caller: a register (or group of
// three) whose lanes all lie in the domain, decided right after the index
// and before any load, and which the test then accepts in every lane,
// never leaves it. Any other register goes out of line, to General(), which
// starts again from the arguments (register by register for a group of
// three), so that the fast path keeps neither masks nor partial results for
// the rare case. A lane's result is the same either way.
template <class L, class Phase>
struct FastPow {
  using D = typename L::D;
  using B = typename L::B;
  using M = typename L::M;

  static FIXED_POWER_INLINE M InDomain(D x) {
    return (x >= L::Splat(Phase::kDomainStart)) & (x < L::Splat(Phase::kDomainEnd));
  }

  // x's record, for x in the domain: one shift of its bits' offset from the
  // domain's start.
  static FIXED_POWER_INLINE B RecordIndex(D x) {
    return ShiftRight(AsBits(x) - L::SplatBits(Phase::kDomainStartBits),
                      lanes::ShiftCount<Phase::kIndexShift>{});
  }

  // The fast phase before its test: x^y = s + lo within the proven bound,
  // for x in the domain and `index` its record.
  static FIXED_POWER_INLINE void Approximate(D x, B index, D* s, D* lo) {
    D c, th, tl;
    GatherRecord(Phase::kTable, index, &c, &th, &tl);
    const D r = MultiplySubtractExact(x, c, L::Splat(1.0));

    // pl = (1 + tl)(1 + r)^y - 1 - ph, with ph + pe = y r exactly.
    D ph, pe;
    TwoProduct(L::Splat(Phase::kExponent), r, &ph, &pe);
    const D r2 = r * r;
    const D pl = (pe + (tl + tl * ph)) + SeriesTimesR2<L, Phase>(r, r2);

    // th (1 + ph + pl) = s + lo, with a + a_err = th ph exactly.
    D a, a_err, s_err;
    TwoProduct(th, ph, &a, &a_err);
    FastTwoSum(th, a, s, &s_err);
    *lo = (s_err + a_err) + th * pl;
  }

  // The rounding test: *result = s + (lo + err), correctly rounded in the
  // lanes of the returned mask.
  static FIXED_POWER_INLINE M Rounded(D s, D lo, D* result) {
    const D err = s * L::Splat(Phase::kTestBound);
    const D up = s + (lo + err);
    const D down = s + (lo - err);
    *result = up;
    return up == down;
  }

  // The fast path: true, with *result, when every lane lies in the domain
  // and passes the test.
  static FIXED_POWER_INLINE bool Fast(D x, D* result) {
    if (__builtin_expect(!All(InDomain(x)), 0)) return false;
    D s, lo;
    Approximate(x, RecordIndex(x), &s, &lo);
    return __builtin_expect(All(Rounded(s, lo, result)), 1);
  }

  // The phases without the front phase: for a register alone, whose time
  // is its chain of dependent operations, shorter here.
  static FIXED_POWER_INLINE D OfLatencyBound(D x) {
    D y;
    if (Fast(x, &y)) return y;
    return OutOfLine(x);
  }

  static FIXED_POWER_INLINE D Of(D x) {
    D y;
    if constexpr (FrontPhase<L, Phase>::kExists) {
      const M accepted = FrontPhase<L, Phase>::Accepted(x, &y);
      if (__builtin_expect(All(accepted), 1)) return y;
      return BehindFront(accepted, x, y);
    } else {
      if (Fast(x, &y)) return y;
      return OutOfLine(x);
    }
  }

  static D OutOfLine(D x);
  static D BehindFront(M accepted, D x, D front);

  // Every lane of one register: the fast phase where x lies in the domain
  // (the other lanes compute garbage from record 0) and its test accepts,
  // the precise phase for the domain's other lanes, the accurate Pow
  // outside the domain.
  static FIXED_POWER_OUT_OF_LINE D General(D x) {
    const M in_domain = InDomain(x);
    // The record index, made 0 outside the domain (Select only moves bits,
    // so the index may pass through it as a double).
    const B index = AsBits(Select(in_domain, AsDoubles(RecordIndex(x)), L::Splat(0.0)));
    D s, lo, fast;
    Approximate(x, index, &s, &lo);
    const M accepted = in_domain & Rounded(s, lo, &fast);
    if (All(accepted)) return fast;
    const D precise = Any(in_domain) ? Precise(x) : x;
    const D accurate = All(in_domain) ? precise : Pow<L>(x, Phase::kExponent);
    return Select(accepted, fast, Select(in_domain, precise, accurate));
  }

  // The precise phase, for x in the domain (the other lanes compute on 1):
  // the same record and r, and x^y = th (1 + tl) (1 + S), S = (1 + r)^y - 1
  // summed to r^13 by Horner's scheme in double-double arithmetic, then
  // rounded once. Its error before the rounding was below 2^-105.9 relative
  // on 2 10^5 arguments per power (measured against MPFR, not proven), so it
  // rounds correctly unless the exact power lies within about 2^-105 of a
  // midpoint. It runs for the lanes the fast test rejects (about 0.04% for
  // x^2.4, 0.002% for the others).
  static D Precise(D x) {
    const M in_domain = InDomain(x);
    const D safe = Select(in_domain, x, L::Splat(1.0));
    D c, th, tl;
    GatherRecord(Phase::kTable, RecordIndex(safe), &c, &th, &tl);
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

// The registers that leave the fast path, out of line, register by
// register; the results through memory. Without a front phase every
// register of the group starts again from its arguments (General); behind
// a front phase, whose results are already stored, only each register with
// a lane it did not accept.
template <class L, class Phase>
FIXED_POWER_OUT_OF_LINE void FastPowEach3(typename L::D a, typename L::D b, typename L::D c,
                                          typename L::D* a_out, typename L::D* b_out,
                                          typename L::D* c_out) {
  *a_out = FastPow<L, Phase>::General(a);
  *b_out = FastPow<L, Phase>::General(b);
  *c_out = FastPow<L, Phase>::General(c);
}

template <class L, class Phase>
FIXED_POWER_OUT_OF_LINE void FastPowEachRejected3(typename lanes_triple::Lanes<L>::M accepted,
                                                  typename L::D a, typename L::D b,
                                                  typename L::D c, typename L::D* a_out,
                                                  typename L::D* b_out, typename L::D* c_out) {
  if (!All(accepted.a)) *a_out = FastPow<L, Phase>::General(a);
  if (!All(accepted.b)) *b_out = FastPow<L, Phase>::General(b);
  if (!All(accepted.c)) *c_out = FastPow<L, Phase>::General(c);
}

// The same for the kernels' inline fast path (FastPow::Of): a register on
// its own, or a group of three through the functions above.
template <class L, class Phase>
struct FastPowRare {
  static typename L::D OutOfLine(typename L::D x) { return FastPow<L, Phase>::General(x); }
  static typename L::D BehindFront(typename L::M, typename L::D x, typename L::D) {
    return FastPow<L, Phase>::General(x);
  }
};
template <class L, class Phase>
struct FastPowRare<lanes_triple::Lanes<L>, Phase> {
  using D = typename lanes_triple::Lanes<L>::D;
  static D OutOfLine(D x) {
    D y;
    FastPowEach3<L, Phase>(x.a, x.b, x.c, &y.a, &y.b, &y.c);
    return y;
  }
  static D BehindFront(typename lanes_triple::Lanes<L>::M accepted, D x, D front) {
    FastPowEachRejected3<L, Phase>(accepted, x.a, x.b, x.c, &front.a, &front.b, &front.c);
    return front;
  }
};

template <class L, class Phase>
typename L::D FastPow<L, Phase>::OutOfLine(typename L::D x) {
  return FastPowRare<L, Phase>::OutOfLine(x);
}

template <class L, class Phase>
typename L::D FastPow<L, Phase>::BehindFront(typename L::M accepted, typename L::D x,
                                             typename L::D front) {
  return FastPowRare<L, Phase>::BehindFront(accepted, x, front);
}

// The array loop's entries (pow_array_isa.h), never inlined (see
// FIXED_POWER_ENTRY): one register, and the three registers of the
// three-register lane type, in vector registers, the results through
// memory. The rare case goes on as a tail call, so that an entry's fast
// path needs no stack frame.
template <class L, class Phase>
FIXED_POWER_ENTRY typename L::D FastPowEntry(typename L::D x) {
  typename L::D y;
  if constexpr (FrontPhase<L, Phase>::kExists) {
    if (__builtin_expect(All(FrontPhase<L, Phase>::Accepted(x, &y)), 1)) return y;
  } else {
    if (FastPow<L, Phase>::Fast(x, &y)) return y;
  }
  return FastPow<L, Phase>::General(x);
}

template <class L, class Phase>
FIXED_POWER_ENTRY void FastPowEntry3(typename L::D a, typename L::D b, typename L::D c,
                                     typename L::D* a_out, typename L::D* b_out,
                                     typename L::D* c_out) {
  using Three = lanes_triple::Lanes<L>;
  const typename Three::D x{a, b, c};
  typename Three::D y;
  if constexpr (FrontPhase<Three, Phase>::kExists) {
    const typename Three::M accepted = FrontPhase<Three, Phase>::Accepted(x, &y);
    *a_out = y.a;
    *b_out = y.b;
    *c_out = y.c;
    if (__builtin_expect(!All(accepted), 0)) {
      return FastPowEachRejected3<L, Phase>(accepted, a, b, c, a_out, b_out, c_out);
    }
  } else {
    if (!FastPow<Three, Phase>::Fast(x, &y)) {
      return FastPowEach3<L, Phase>(a, b, c, a_out, b_out, c_out);
    }
    *a_out = y.a;
    *b_out = y.b;
    *c_out = y.c;
  }
}

// A power as the kernels call it, inline: on one register or a group of
// three; and for a lone pixel (lanes_triple::OnePixelLanes), whose three
// values take one register together instead of three.
template <class L, class Phase>
struct PowerOn {
  static FIXED_POWER_INLINE typename L::D Of(typename L::D x) { return FastPow<L, Phase>::Of(x); }
};

template <class L, class Phase>
struct PowerOn<lanes_triple::OnePixelLanes<L>, Phase> {
  static FIXED_POWER_INLINE typename lanes_triple::OnePixelLanes<L>::D Of(
      typename lanes_triple::OnePixelLanes<L>::D x) {
    return lanes_triple::UnpackOnePixel<L>(
        FastPow<L, Phase>::OfLatencyBound(lanes_triple::PackOnePixel<L>(x)));
  }
};

template <class L>
FIXED_POWER_INLINE typename L::D PowLinearise(typename L::D x) {
  return PowerOn<L, LineariseFastPhase>::Of(x);
}

template <class L>
FIXED_POWER_INLINE typename L::D PowCompand(typename L::D t) {
  return PowerOn<L, CompandFastPhase>::Of(t);
}

template <class L>
FIXED_POWER_INLINE typename L::D PowEncode(typename L::D v) {
  return PowerOn<L, EncodeFastPhase>::Of(v);
}

}  // namespace
}  // namespace fixed_powers

#endif  // POWERS_FAST_POW_ISA_H
