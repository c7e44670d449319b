// The triple-logarithm phase of the three non-integer powers: for the lanes
// whose rounding test failed in the double-double series or the log-exp
// phase, the decision of x^y against the midpoints around the lane's
// candidate R, from d = y log x - log R, both logarithms in triples of
// doubles. Written once over a lane type L: the same IEEE operations on
// every path, and only results it proves.
//
// Method: x^y = R e^d. With R = 2^e m, m in [1, 2), the midpoint above R is
// (m + h) 2^e, h = 2^-53, and the one below (m - h') 2^e, h' = 2^-54 below
// a power of two (but 2^-1022), else 2^-53; so x^y lies above the first
// exactly when m (e^d - 1) > h, below the second when m (e^d - 1) < -h'.
// F = m (dh + dl + dh^2 / 2), from d = dh + dl, lies within
// kTripleLogDecisionBound (2^-143, proven by
// powers/generate/gen_triple_log_tables.py, docs/powers-error-analysis.md)
// of m (e^d - 1) on the lanes with |dh| <= 2^-49; a lane is decided where
// F - h and F + h' are both farther than that from 0. Below 2^-1022 (0
// included) the midpoints R -+ 2^-1075 are doubles once scaled by 2^54,
// and d = y log x - log M decides x^y against each by its sign
// (kTripleLogSignBound). A lane whose power lies beyond a midpoint moves
// one double that way and is decided again: the candidates of the phases
// before lie within a double of the result, so two rounds decide every
// lane but those whose power lies within about 2^-142 (relative) of a
// midpoint, of which none is known; the midpoint phase decides them.
//
// log x = k log 2 - log invc + r Q(r): x = 2^k z, z in [w, 2w) as for the
// log-exp phase, one of 1024 intervals of z with a short reciprocal invc
// (r = z invc - 1 exact, |r| < 2^-10.4) and -log invc as three doubles;
// log1p(r) = r Q(r) by Horner's scheme, in doubles for the small terms,
// double-doubles, then triples of doubles for Q's first three.
#ifndef POWERS_TRIPLE_LOG_PHASE_ISA_H
#define POWERS_TRIPLE_LOG_PHASE_ISA_H

#include <float.h>

#include "powers/double_double_isa.h"
#include "powers/tables/log_exp_tables.h"
#include "powers/tables/triple_log_tables.h"

namespace fixed_powers {
namespace {

// log x = k log 2 + l1 + l2 + l3 to 2^-148 (absolute), for x positive and
// normal, `adjust` added to k (for subnormals scaled by 2^54).
template <class L>
inline void TripleLog(typename L::D x, typename L::D adjust, typename L::D* k, typename L::D* l1,
                      typename L::D* l2, typename L::D* l3) {
  using D = typename L::D;
  using B = typename L::B;
  const B shifted = AsBits(x) - L::SplatBits(kLogOffsetBits) + L::SplatBits(kSignBit);
  const B k_biased = ShiftRight(shifted, kBy52);  // k + 2048
  const D z = AsDoubles(AsBits(x) - ShiftLeft(k_biased, kBy52) + L::SplatBits(kSignBit));
  *k = (AsDoubles(k_biased | L::SplatBits(k2Pow52Bits)) - L::Splat(0x1p52 + 2048.0)) + adjust;
  const B index = ShiftRight(AsBits(z) - L::SplatBits(kLogOffsetBits),
                             lanes::ShiftCount<kTripleLogIndexShift>{});
  D invc, t1, t2;
  GatherRecord(kTripleLogRecords, index, &invc, &t1, &t2);
  const D t3 = Gather(kTripleLogRecords + 3, ShiftLeft(index, lanes::ShiftCount<2>{}));
  D p, pe;
  TwoProduct(z, invc, &p, &pe);
  const D r = (p - L::Splat(1.0)) + pe;  // exact

  // Q's coefficients c_m, three doubles each, from the top.
  auto c = [](int m, int part) { return L::Splat(kTripleLogSeries[3 * (m - 1) + part]); };
  D q = c(kTripleLogDegree, 0);
  for (int m = kTripleLogDegree - 1; m > kTripleLogDoubleDouble; --m) q = c(m, 0) + r * q;
  D qh = q, ql = L::Splat(0.0);
  for (int m = kTripleLogDoubleDouble; m > kTripleLogTriple; --m) {
    D ph, pl, sh, se;
    TwoProduct(qh, r, &ph, &pl);
    pl = pl + ql * r;
    TwoSum(c(m, 0), ph, &sh, &se);
    se = se + (pl + c(m, 1));
    FastTwoSum(sh, se, &qh, &ql);
  }
  // q1 + q2 + q3 = c_m + r (q1 + q2 + q3): the products' and sums' errors
  // exact down to the second part, the third rounded.
  D q1 = qh, q2 = ql, q3 = L::Splat(0.0);
  for (int m = kTripleLogTriple; m >= 1; --m) {
    D p1, e1, p2, e2, s1, t, a, ae, b, be, mid, me;
    TwoProduct(q1, r, &p1, &e1);
    TwoProduct(q2, r, &p2, &e2);
    const D p3 = q3 * r;
    TwoSum(c(m, 0), p1, &s1, &t);
    TwoSum(c(m, 1), t, &a, &ae);
    TwoSum(e1, p2, &b, &be);
    TwoSum(a, b, &mid, &me);
    q3 = ((ae + be) + me) + ((e2 + p3) + c(m, 2));
    FastTwoSum(s1, mid, &q1, &q2);
  }
  // log z = t1 + t2 + t3 + r (q1 + q2 + q3).
  D a1, a1e, a2, a2e, e, b, be, m2, m2e, me;
  TwoProduct(q1, r, &a1, &a1e);
  TwoProduct(q2, r, &a2, &a2e);
  const D a3 = q3 * r;
  TwoSum(t1, a1, l1, &e);
  TwoSum(e, t2, &b, &be);
  TwoSum(a1e, a2, &m2, &m2e);
  TwoSum(b, m2, l2, &me);
  *l3 = ((be + m2e) + me) + ((t3 + a2e) + a3);
}

// d = y log x - log c - c_adjust log 2 as dh + dl, with log x =
// kx log 2 + x1 + x2 + x3 (TripleLog) and c positive and normal; *lead is
// the leading part of y kx - kc, which the decision's bounds limit. Three levels of terms, each
// about 2^-53 of the one before: the first two summed exactly, the third
// rounded.
template <class L>
inline void LogDifference(typename L::D kx, typename L::D x1, typename L::D x2, typename L::D x3,
                          double y, typename L::D c, typename L::D c_adjust, typename L::D* dh,
                          typename L::D* dl, typename L::D* lead) {
  using D = typename L::D;
  const D zero = L::Splat(0.0), yv = L::Splat(y);
  const D ln2_1 = L::Splat(kTripleLn2[0]), ln2_2 = L::Splat(kTripleLn2[1]),
          ln2_3 = L::Splat(kTripleLn2[2]);
  D kc, c1, c2, c3;
  TripleLog<L>(c, c_adjust, &kc, &c1, &c2, &c3);
  // y kx - kc = u1 + u2 + tl exactly.
  D th, tl, u1, u2;
  TwoProduct(yv, kx, &th, &tl);
  TwoSum(th, zero - kc, &u1, &u2);
  // The first level: y x1 - c1 + u1 log2_1 + tl log2_1.
  D e, ee, a, ae, b, be, s1, s1e, s2, s2e, s3, s3e;
  TwoProduct(yv, x1, &e, &ee);
  TwoProduct(u1, ln2_1, &a, &ae);
  TwoProduct(tl, ln2_1, &b, &be);
  TwoSum(e, zero - c1, &s1, &s1e);
  TwoSum(s1, a, &s2, &s2e);
  TwoSum(s2, b, &s3, &s3e);
  // The second level, its sums' errors into the third.
  D g, ge, h, he, m, me, err;
  TwoProduct(u1, ln2_2, &g, &ge);
  TwoProduct(u2, ln2_1, &h, &he);
  TwoProduct(yv, x2, &m, &me);
  D second = ee, third = zero;
  auto add = [&](D v) {
    TwoSum(second, v, &second, &err);
    third = third + err;
  };
  add(ae);
  add(be);
  add(s1e);
  add(s2e);
  add(s3e);
  add(g);
  add(h);
  add(m);
  add(zero - c2);
  third = third + ge;
  third = third + he;
  third = third + me;
  third = third - c3;
  third = third + yv * x3;
  third = third + u1 * ln2_3;
  third = third + u2 * ln2_2;
  third = third + tl * ln2_2;
  D low;
  TwoSum(s3, second, dh, &low);
  *dl = low + third;
  *lead = u1;
}

// The lanes of `open` whose candidate in *result (a double in [0, +inf],
// within a few doubles of x^y) this phase decides, with their correctly
// rounded x^y in *result; x positive, normal or subnormal.
template <class L>
inline typename L::M DecideByLogarithms(typename L::D x, double y, typename L::M open,
                                        typename L::D* result) {
  using D = typename L::D;
  using M = typename L::M;
  const D zero = L::Splat(0.0), one = L::Splat(1.0), inf = L::Splat(kInfinity);
  const D least = L::Splat(kSmallestNormal), scale_adjust = L::Splat(-54.0);
  const M small = x < least;
  D kx, x1, x2, x3;
  TripleLog<L>(Select(open, Select(small, x * L::Splat(0x1p54), x), one),
               Select(small, scale_adjust, zero), &kx, &x1, &x2, &x3);
  auto within = [](D v, double limit) { return (v <= L::Splat(limit)) & (v >= L::Splat(-limit)); };
  // +inf as the largest double: the midpoint above it is the threshold of
  // overflow.
  D r = Select(*result == inf, L::Splat(DBL_MAX), *result);
  M pending = open;
  M done = zero < zero;
  for (int round = 0; round < 3 && Any(pending); ++round) {
    M up = zero < zero, down = zero < zero;
    const M normal = pending & (r >= least);
    if (Any(normal)) {
      // m (e^d - 1) against h above and -h' below, d = y log x - log R.
      const D c = Select(normal, r, one);
      D dh, dl, lead;
      LogDifference<L>(kx, x1, x2, x3, y, c, zero, &dh, &dl, &lead);
      const D m = AsDoubles((AsBits(c) & L::SplatBits(kMantissaBits)) | L::SplatBits(kOneBits));
      const D h_below = Select((m == one) & (c > least), L::Splat(0x1p-54), L::Splat(0x1p-53));
      D p, pe;
      TwoProduct(m, dh, &p, &pe);
      const D rest = pe + (m * dl + m * ((dh * dh) * L::Splat(0.5)));
      const D above = (p - L::Splat(0x1p-53)) + rest;  // beside m (e^d - 1) - h
      const D below = (p + h_below) + rest;            // beside m (e^d - 1) + h'
      const D bound = L::Splat(kTripleLogDecisionBound);
      const M bounded = normal & within(lead, 4.0) & within(dh, 0x1p-49);
      up = bounded & (above > bound);
      down = bounded & (below < zero - bound);
      done = done | (bounded & (above < zero - bound) & (below > bound));
    }
    const M subnormal = pending & (r < least);
    if (Any(subnormal)) {
      // The midpoints r -+ 2^-1075 times 2^54 are doubles: the sign of
      // y log x - log M for each (0 has none below it).
      const D scaled = Select(subnormal, r * L::Splat(0x1p54), one);
      const M positive = r > zero;
      const D upper = Select(subnormal, scaled + L::Splat(0x1p-1021), one);
      const D lower = Select(subnormal & positive, scaled - L::Splat(0x1p-1021), one);
      D uh, ul, ulead, lh, ll, llead;
      LogDifference<L>(kx, x1, x2, x3, y, upper, scale_adjust, &uh, &ul, &ulead);
      LogDifference<L>(kx, x1, x2, x3, y, lower, scale_adjust, &lh, &ll, &llead);
      const D above = uh + ul, below = lh + ll;
      const D bound = L::Splat(kTripleLogSignBound);
      const M bounded = subnormal & within(ulead, 4.0) & within(uh, 2.0) &
                        ((within(llead, 4.0) & within(lh, 2.0)) | (r == zero));
      const M below_lower = positive & (below < zero - bound);
      const M above_lower = (r == zero) | (below > bound);
      up = up | (bounded & (above > bound));
      down = down | (bounded & below_lower);
      done = done | (bounded & (above < zero - bound) & above_lower);
    }
    r = Select(up, AsDoubles(AsBits(r) + L::SplatBits(1)),
               Select(down, AsDoubles(AsBits(r) - L::SplatBits(1)), r));
    done = done | (up & (r == inf));
    pending = (up | down) & (r < inf);
  }
  *result = Select(done, r, *result);
  return done;
}

}  // namespace
}  // namespace fixed_powers

#endif  // POWERS_TRIPLE_LOG_PHASE_ISA_H
