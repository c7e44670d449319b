// The three non-integer powers PowLinearise, PowCompand and PowEncode
// (contract in fixed_powers.h), written once over a lane type L, each as
// phases named after their method:
//   - on AVX-512, register tables (register_table_phase_avx512.h), in front
//     of the rest where a lane type has them (power_route_isa.h);
//   - records (record_phase_isa.h): the phase over the binades the colour
//     kernels meet, which accepts a lane only when its rounding test proves
//     the result correctly rounded;
//   - the double-double series (series_phase_isa.h), for the other lanes
//     of the records' domain;
//   - logarithm and exponential (log_exp_phase_isa.h), for every argument
//     outside the domain (NaN, infinities, zero, negative and subnormal
//     arguments included);
//   - triple logarithms (triple_log_phase_isa.h), for the lanes whose
//     rounding test failed in the last two, and midpoints
//     (midpoint_phase.h) for those it leaves.
// Each phase returns only what it proves correctly rounded, so every path
// returns the same bits. Calls reach them by the routes of
// power_route_isa.h.
#ifndef POWERS_NON_INTEGER_POWERS_ISA_H
#define POWERS_NON_INTEGER_POWERS_ISA_H

#include "lanes/inlining.h"
#include "lanes/lanes_triple.h"
#include "powers/log_exp_phase_isa.h"
#include "powers/midpoint_phase_isa.h"
#include "powers/power_route_isa.h"
#include "powers/record_phase_isa.h"
#include "powers/series_phase_isa.h"
#include "powers/tables/record_tables.h"

// The one user of the register-tables hook: on AVX-512.
#if defined(__AVX512F__) && defined(__AVX512DQ__)
#include "powers/register_table_phase_avx512.h"
#endif

namespace fixed_powers {
namespace {

// x^y for every double x, y the records' exponent: a power of
// power_route_isa.h.
template <class Records>
struct NonIntegerPower {
  using Record = RecordPhase<Records>;

  template <class L>
  using RegisterTablePhase = RegisterTables<L, Records>;

  template <class L>
  static COLOUR_INLINE bool Fast(typename L::D x, typename L::D* result) {
    return Record::template Fast<L>(x, result);
  }

  // Every lane of one register, and of three, out of line: the rare case.
  template <class L>
  static COLOUR_OUT_OF_LINE typename L::D Each(typename L::D x) {
    return Untaken<L>(x, L::Splat(1.0) < L::Splat(0.0), x);
  }
  template <class L>
  static COLOUR_OUT_OF_LINE typename lanes_triple::Lanes<L>::D EachOfThree(
      typename lanes_triple::Lanes<L>::D x) {
    using Three = lanes_triple::Lanes<L>;
    return UntakenOfThree<L>(x, Three::Splat(1.0) < Three::Splat(0.0), x);
  }

  // The same behind a register-table phase, for the lanes outside `taken`
  // (those it accepted, which all lie in the records' domain), whose
  // results y holds.
  template <class L>
  static COLOUR_OUT_OF_LINE typename L::D EachUntaken(typename L::D x, typename L::M taken,
                                                      typename L::D y) {
    return Untaken<L>(x, taken, y);
  }
  template <class L>
  static COLOUR_OUT_OF_LINE typename lanes_triple::Lanes<L>::D EachUntakenOfThree(
      typename lanes_triple::Lanes<L>::D x, typename lanes_triple::Lanes<L>::M taken,
      typename lanes_triple::Lanes<L>::D y) {
    return UntakenOfThree<L>(x, taken, y);
  }

  // y with its lanes outside `taken` computed, in one register or three.
  // Each phase runs only where it has a lane to decide and sends on only
  // its own lanes (the others compute on their arguments too, and are
  // discarded), so that a lane costs what it costs among lanes of its own
  // kind: a NaN beside in-domain lanes costs them no logarithm, and makes
  // none of them take the midpoint phase. The three registers take the
  // record phase together, interleaved, and each the phases behind it
  // alone.
  template <class L>
  static COLOUR_INLINE typename L::D Untaken(typename L::D x, typename L::M taken,
                                             typename L::D y) {
    typename L::M rejected, computed;
    y = WithRecords<L>(x, taken, y, &rejected, &computed);
    if (Any(rejected | computed)) y = Rest<L>(x, rejected, computed, y);
    return y;
  }
  template <class L>
  static COLOUR_INLINE typename lanes_triple::Lanes<L>::D UntakenOfThree(
      typename lanes_triple::Lanes<L>::D x, typename lanes_triple::Lanes<L>::M taken,
      typename lanes_triple::Lanes<L>::D y) {
    typename lanes_triple::Lanes<L>::M rejected, computed;
    y = WithRecords<lanes_triple::Lanes<L>>(x, taken, y, &rejected, &computed);
    if (Any(rejected.a | computed.a)) y.a = Rest<L>(x.a, rejected.a, computed.a, y.a);
    if (Any(rejected.b | computed.b)) y.b = Rest<L>(x.b, rejected.b, computed.b, y.b);
    if (Any(rejected.c | computed.c)) y.c = Rest<L>(x.c, rejected.c, computed.c, y.c);
    return y;
  }

  // The record phase for the lanes of the domain outside `taken`, and the
  // fixed results outside the domain (NaN, zeros, infinities, negative
  // arguments): y with those lanes' results, and the lanes left, *rejected
  // those of the domain that the test rejects, *computed the positive
  // finite arguments outside the domain.
  template <class L>
  static COLOUR_INLINE typename L::D WithRecords(typename L::D x, typename L::M taken,
                                                 typename L::D y, typename L::M* rejected,
                                                 typename L::M* computed) {
    using D = typename L::D;
    using M = typename L::M;
    const D zero = L::Splat(0.0), one = L::Splat(1.0);
    // Masks have no negation: lanes as 1.0 or 0.0 where one is needed.
    const M in_domain = Record::template InDomain<L>(x);
    const M records = Select(taken, zero, Select(in_domain, one, zero)) == one;
    const M outside = Select(in_domain, zero, one) == one;
    *computed = outside & (x > zero) & (x < L::Splat(kInfinity));
    *rejected = zero < zero;
    D result = Select(outside, FixedResults<L>(x), y);
    if (Any(records)) {
      // The record index, made 0 outside the domain (Select only moves
      // bits, so the index may pass through it as a double).
      const typename L::B index =
          AsBits(Select(in_domain, AsDoubles(Record::template RecordIndex<L>(x)), zero));
      D s, lo, fast;
      Record::template Approximate<L>(x, index, &s, &lo);
      const M accepted = records & Record::template Rounded<L>(s, lo, &fast);
      result = Select(accepted, fast, result);
      *rejected = Select(accepted, zero, Select(records, one, zero)) == one;
    }
    return result;
  }

  // The lanes the record phase leaves in one register: the double-double
  // series for `rejected` (a kernel's register of arguments out of the
  // domain mixed with the 1.0 of its lanes on a linear branch needs none),
  // the log-exp phase for `computed`.
  template <class L>
  static COLOUR_OUT_OF_LINE typename L::D Rest(typename L::D x, typename L::M rejected,
                                               typename L::M computed, typename L::D y) {
    using D = typename L::D;
    const D zero = L::Splat(0.0), one = L::Splat(1.0);
    if (Any(rejected)) {
      typename L::M decided;
      D series = DoubleDoubleSeries<Records, L>(x, &decided);
      if (Any(Select(decided, zero, Select(rejected, one, zero)) == one)) {
        series = RoundUndecidedLanes<L>(x, Records::kExponent, series, rejected, decided);
      }
      y = Select(rejected, series, y);
    }
    if (Any(computed)) y = Select(computed, LogExpPow<L>(x, Records::kExponent, computed), y);
    return y;
  }
};

using LinearisePower = NonIntegerPower<LineariseRecords>;
using CompandPower = NonIntegerPower<CompandRecords>;
using EncodePower = NonIntegerPower<EncodeRecords>;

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

#endif  // POWERS_NON_INTEGER_POWERS_ISA_H
