// The double-double series phase of the non-integer powers: for the lanes
// of a record phase's domain that its rounding test rejects
// (record_phase_isa.h), the same record and r, and
// x^y = th (1 + tl) (1 + S), S = (1 + r)^y - 1 summed to r^13 by Horner's
// scheme in double-double arithmetic, then rounded once, with a rounding
// test whose bound the generator proves (docs/powers-error-analysis.md):
// the lanes it leaves undecided take the midpoint phase. The same
// operations on every path.
#ifndef POWERS_SERIES_PHASE_ISA_H
#define POWERS_SERIES_PHASE_ISA_H

#include "powers/double_double_isa.h"
#include "powers/record_phase_isa.h"

namespace fixed_powers {
namespace {

// x^y for x in the records' domain (the other lanes compute on 1), and in
// *decided the lanes whose result the test proves correctly rounded.
template <class Records, class L>
typename L::D DoubleDoubleSeries(typename L::D x, typename L::M* decided) {
  using D = typename L::D;
  using Record = RecordPhase<Records>;
  const D safe = Select(Record::template InDomain<L>(x), x, L::Splat(1.0));
  D c, th, tl;
  GatherRecord(Records::kTable, Record::template RecordIndex<L>(safe), &c, &th, &tl);
  const D r = MultiplySubtractExact(safe, c, L::Splat(1.0));
  // q = C_j + r q from j = 12 down to 1, q = C_13 first; S = r q.
  constexpr const double* k = Records::kDoubleDoubleSeries;
  constexpr int kTerms =
      sizeof(Records::kDoubleDoubleSeries) / sizeof(Records::kDoubleDoubleSeries[0]) / 2;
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
  D rounded;
  *decided = RoundingTest<L>(s, s_err + (a_err + th * vl), Records::kSeriesTestBound, &rounded);
  return rounded;
}

}  // namespace
}  // namespace fixed_powers

#endif  // POWERS_SERIES_PHASE_ISA_H
