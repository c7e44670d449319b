// The three non-integer powers PowLinearise, PowCompand and PowEncode
// (contract in fixed_powers.h), written once over a lane type L: a fast
// phase over the binades the colour kernels meet, which accepts a lane only
// when its rounding test proves the result correctly rounded, in front of
// the accurate phase (accurate_pow.h) for every other lane.
//
// Fast phase, for x in a power's domain [kDomainStart, kDomainEnd) of
// binades [2^j w, 2^(j+1) w) (w = 0.7071..., fast_pow_tables.h): one shift
// of bits(x) - bits(kDomainStart) numbers x's record, which holds
// c = invc 2^-j, th and tl (tools/gen_fast_pow_tables.py), so that
//
//   r = x c - 1 exactly (one fused operation), x^y = T (1 + r)^y,
//   T = 2^(y j) invc^-y = th (1 + tl) to 2^-106,
//
// with no exponent arithmetic and no final scaling. (1 + r)^y = 1 + ph + pl:
// ph + pe = y r as an exact product, pl = pe + r^2 q(r), q the binomial
// series from r^2 on (Estrin's scheme, plain operations). Then
//
//   T (1 + ph + pl) = s + lo,  th + th ph = s + s_err exactly,
//   lo = s_err + (a_err + th (pl + (tl + tl ph)))
//
// (a + a_err = th ph exactly). The generator bounds the error of s + lo,
// operation by operation over the whole domain, and writes the rounding
// test's bound kTestBound only where it proves the test:
// docs/powers-error-analysis.md.
//
// Rounding test: with err = s kTestBound, if s + (lo + err) and
// s + (lo - err) round to the same double, the exact power rounds to it as
// well. Lanes outside the domain (NaN, infinities, zero, negative and
// subnormal arguments included) and lanes that fail the test (about 0.1%
// for PowLinearise, 0.01% for the others) take the accurate phase; a
// register with no such lane skips it, and the three registers of the
// three-channel lane type decide one by one. Every lane type performs the
// same operations, so the decision and the result are the same on every
// path.
#ifndef POWERS_FAST_POW_H
#define POWERS_FAST_POW_H

#include <stdint.h>

#include "accurate_pow.h"
#include "double_double.h"
#include "fast_pow_tables.h"
#include "fixed_powers.h"
#include "lanes_triple.h"

namespace fixed_powers {
namespace {

// q(r) = c2 + c3 r + c4 r^2 + ... by Estrin's scheme (the generator's error
// analysis follows this order).
template <class L, class Phase>
inline typename L::D Series(typename L::D r, typename L::D r2) {
  using D = typename L::D;
  constexpr const double* c = Phase::kSeries;
  constexpr int kCount = sizeof(Phase::kSeries) / sizeof(Phase::kSeries[0]);
  static_assert(kCount == 6 || kCount == 7, "series of 6 or 7 coefficients");
  const D p0 = L::Splat(c[0]) + L::Splat(c[1]) * r;
  const D p1 = L::Splat(c[2]) + L::Splat(c[3]) * r;
  const D p2 = L::Splat(c[4]) + L::Splat(c[5]) * r;
  const D r4 = r2 * r2;
  if constexpr (kCount == 6) {
    return (p0 + r2 * p1) + r4 * p2;
  } else {
    return (p0 + r2 * p1) + r4 * (p2 + r2 * L::Splat(c[6]));
  }
}

// The accurate Pow in the lanes whose fast result was rejected. A register
// with no rejected lane skips it; the three registers of the three-channel
// lane type decide one by one, so a rejected lane costs one register's Pow.
template <class L>
struct AccurateWhereRejected {
  static typename L::D Mend(typename L::M accepted, typename L::D fast, typename L::D x,
                            double y) {
    if (All(accepted)) return fast;
    return Select(accepted, fast, Pow<L>(x, y));
  }
};

template <class L>
struct AccurateWhereRejected<lanes_triple::Lanes<L>> {
  using Three = lanes_triple::Lanes<L>;
  static typename Three::D Mend(typename Three::M accepted, typename Three::D fast,
                                typename Three::D x, double y) {
    using One = AccurateWhereRejected<L>;
    return typename Three::D{One::Mend(accepted.a, fast.a, x.a, y),
                             One::Mend(accepted.b, fast.b, x.b, y),
                             One::Mend(accepted.c, fast.c, x.c, y)};
  }
};

// x^y for every double x: the fast phase of `Phase` where its test proves
// the rounding, else the accurate Pow.
template <class L, class Phase>
inline typename L::D FastPow(typename L::D x) {
  using D = typename L::D;
  const auto in_domain = (x >= L::Splat(Phase::kDomainStart)) & (x < L::Splat(Phase::kDomainEnd));
  const D safe = Select(in_domain, x, L::Splat(1.0));
  const typename L::B index =
      ShiftRight(AsBits(safe) - L::SplatBits(Phase::kDomainStartBits), kBy45);
  D c, th, tl;
  GatherRecord(Phase::kTable, index, &c, &th, &tl);
  const D r = MultiplySubtractExact(safe, c, L::Splat(1.0));

  // (1 + r)^y - 1 = ph + pl.
  D ph, pe;
  TwoProduct(L::Splat(Phase::kExponent), r, &ph, &pe);
  const D r2 = r * r;
  const D pl = pe + r2 * Series<L, Phase>(r, r2);

  // th (1 + tl) (1 + ph + pl) = s + lo.
  D a, a_err, s, s_err;
  TwoProduct(th, ph, &a, &a_err);
  FastTwoSum(th, a, &s, &s_err);
  const D lo = s_err + (a_err + th * (pl + (tl + tl * ph)));

  const D err = s * L::Splat(Phase::kTestBound);
  const D up = s + (lo + err);
  const D down = s + (lo - err);
  return AccurateWhereRejected<L>::Mend(in_domain & (up == down), up, x, Phase::kExponent);
}

template <class L>
FIXED_POWER_ENTRY typename L::D PowLinearise(typename L::D x) {
  return FastPow<L, LineariseFastPhase>(x);
}

template <class L>
FIXED_POWER_ENTRY typename L::D PowCompand(typename L::D t) {
  return FastPow<L, CompandFastPhase>(t);
}

template <class L>
FIXED_POWER_ENTRY typename L::D PowEncode(typename L::D v) {
  return FastPow<L, EncodeFastPhase>(v);
}

}  // namespace
}  // namespace fixed_powers

#endif  // POWERS_FAST_POW_H
