// The three non-integer powers Pow2_4, PowOneThird and Pow5_12 (contract in
// pow_core.h): a fast phase in plain double arithmetic with exact products,
// a rounding test, and the accurate double-double Pow of pow_core.h for the
// rare lanes that fail the test or lie outside the fast phase's range.
//
// Fast phase, for x = 2^k z in [2^-400, 2^400], z * invc = 1 + r exactly
// (the logarithm table's reduction) and the exponent y = a/b + delta:
//
//   x^y = 2^e * T[i + 128 f] * 2^(k delta) * (1 + r)^y,  k a = b e + f,
//
// with T = invc^-y 2^(f/b) a double-double table, 2^(k delta) = 1 + k delta
// log 2 (|k delta| < 2^-44, the square is below 2^-88), and
// (1 + r)^y = 1 + y r + r^2 P(r), y r an exact product and P the binomial
// series from r^2 to r^8 (|r| < 0.00546; remainder below 2^-72).
//
// Error budget relative to the result, before the final rounding (the
// products and sums written below, each rounding at most 2^-53 relative):
// r^2 P(r) (|r^2 P| < 2^-14.2) accumulates at most 5 roundings: < 2^-64.1;
// the sum with y r's error, the product by T and the four additions of the
// low part: 6 more roundings of terms below 2^-13.9: < 2^-64.3; the
// remainder of the series and of 2^(k delta) and the table: < 2^-72. In all
// < 2^-63.1; the test uses kFastErrorBound = 2^-62, twice that.
//
// Rounding test: with s + lo the fast result and err = s * 2^-62, if
// s + (lo + err) and s + (lo - err) round to the same double, the exact
// power, between them, rounds to it as well (rounding is monotone, and the
// bound exceeds the few roundings of the test itself). The test fails on
// about 0.3% of arguments; a register with a failing lane takes the
// accurate path (the three-channel lane type decides register by register)
// and keeps the fast results in its other lanes.
// Every lane type performs the same operations, so the decision and the
// result are the same on every path.
#ifndef POWERS_FAST_POW_H
#define POWERS_FAST_POW_H

#include <stdint.h>

#include "fast_pow_tables.h"
#include "lanes_triple.h"
#include "pow_core.h"
#include "pow_tables.h"

namespace fixed_powers {
namespace {

constexpr double kFastErrorBound = 0x1p-62;

// One power's fast phase: y = a/b + delta, the series coefficients of
// (1 + r)^y from r^2 to r^8, and its table.
struct FastPowSeries {
  double y;
  double a;
  double b;
  double inv_b;          // 1/b rounded
  double floor_offset;   // -(b - 1) / (2b): n/b + this rounds to floor(n/b)
  double delta_log2;     // (y - a/b) log 2 rounded
  double c[7];           // c[j] = binomial(y, j + 2) rounded
  const double* table;  // (high, low) pairs
};

constexpr FastPowSeries kFastPow2_4 = {
    kExponent2_4, 12.0, 5.0, 1.0 / 5.0, -4.0 / 10.0, -0x1.1be9bff2e94bfp-54,
    {0x1.ae147ae147ae1p+0, 0x1.cac083126e976p-3, -0x1.13404ea4a8c14p-5, 0x1.6052502eec7c9p-7,
     -0x1.315867a02249dp-8, 0x1.3a11c9ac0602dp-9, -0x1.692e0e52a0833p-10},
    kFastPow2_4Table};

constexpr FastPowSeries kFastPowOneThird = {
    kExponentOneThird, 1.0, 3.0, 1.0 / 3.0, -2.0 / 6.0, -0x1.d9303fea2f7eap-57,
    {-0x1.c71c71c71c71cp-4, 0x1.f9add3c0ca458p-5, -0x1.511e8d2b3183bp-5, 0x1.ee7113506ac12p-6,
     -0x1.8090d6221a247p-6, 0x1.3750ad588f115p-6, -0x1.036de5c9cc8e7p-6},
    kFastPowOneThirdTable};

constexpr FastPowSeries kFastPow5_12 = {
    kExponent5_12, 5.0, 12.0, 1.0 / 12.0, -11.0 / 24.0, 0x1.d9303fea2f7eap-57,
    {-0x1.f1c71c71c71c7p-4, 0x1.06b74f0329162p-4, -0x1.535770b96a674p-5, 0x1.e663bb2be54fbp-6,
     -0x1.738c2efa6b9cep-6, 0x1.285a7acdd5d58p-6, -0x1.e7bf94c81a9a1p-7},
    kFastPow5_12Table};

// The fast phase before the final rounding: x^y = (hi + lo) * 2^e with
// |hi + lo - x^y / 2^e| < 2^-63.1 |hi|, where `in_range` holds (x in
// [2^-400, 2^400]); the other lanes compute on x = 1.
template <class L>
inline void FastPowParts(typename L::D x, const FastPowSeries& p, typename L::D* hi,
                         typename L::D* lo, typename L::B* e, typename L::M* in_range) {
  using D = typename L::D;
  using B = typename L::B;
  *in_range = (x >= L::Splat(0x1p-400)) & (x <= L::Splat(0x1p400));
  D safe = Select(*in_range, x, L::Splat(1.0));
  B index;
  D z, k;
  ReduceForLog<L>(safe, &index, &z, &k);
  D product, product_err;
  TwoProduct(z, Gather(kLogInvC, index), &product, &product_err);
  D r = (product - L::Splat(1.0)) + product_err;  // exact

  // (1 + r)^y - 1 = ph + pl.
  D ph, yr_err;
  TwoProduct(L::Splat(p.y), r, &ph, &yr_err);
  D r2 = r * r;
  D p23 = L::Splat(p.c[0]) + L::Splat(p.c[1]) * r;
  D p45 = L::Splat(p.c[2]) + L::Splat(p.c[3]) * r;
  D p67 = L::Splat(p.c[4]) + L::Splat(p.c[5]) * r;
  D series = (p23 + r2 * p45) + (r2 * r2) * (p67 + r2 * L::Splat(p.c[6]));
  D pl = yr_err + r2 * series;

  // k a = b e + f, f in [0, b); all exact small integers.
  D n = k * L::Splat(p.a);
  D e_shifted = (n * L::Splat(p.inv_b) + L::Splat(p.floor_offset)) + L::Splat(kRoundShift);
  D e_real = e_shifted - L::Splat(kRoundShift);
  D f = n - e_real * L::Splat(p.b);
  B f_int = AsBits(f + L::Splat(kRoundShift)) - L::SplatBits(kRoundShiftBits);
  B t_index = index + ShiftLeft(f_int, kBy7);
  *e = AsBits(e_shifted) - L::SplatBits(kRoundShiftBits);

  // Times 2^(k delta) = 1 + eps.
  D eps = k * L::Splat(p.delta_log2);
  pl = pl + (eps + eps * (ph + pl));

  // T (1 + ph + pl) with T = th + tl.
  D th, tl;
  GatherPair(p.table, t_index, &th, &tl);
  D a, a_err, s, s_err;
  TwoProduct(th, ph, &a, &a_err);
  FastTwoSum(th, a, &s, &s_err);
  *lo = s_err + (a_err + (th * pl + (tl + tl * ph)));
  *hi = s;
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

// x^y for every double x: the fast phase where it passes the rounding test,
// else the accurate Pow.
template <class L>
inline typename L::D FastPow(typename L::D x, const FastPowSeries& p) {
  using D = typename L::D;
  using B = typename L::B;
  D hi, lo;
  B e;
  typename L::M in_range;
  FastPowParts<L>(x, p, &hi, &lo, &e, &in_range);
  D err = hi * L::Splat(kFastErrorBound);
  D up = hi + (lo + err);
  D down = hi + (lo - err);
  auto accepted = in_range & (up == down);
  // |e| <= 960: 2^e is normal and so is the scaled result (hi in [0.4, 5]).
  D fast = up * PowerOfTwo<L>(e);
  return AccurateWhereRejected<L>::Mend(accepted, fast, x, p.y);
}

template <class L>
FIXED_POWER_ENTRY typename L::D Pow2_4(typename L::D x) { return FastPow<L>(x, kFastPow2_4); }

template <class L>
FIXED_POWER_ENTRY typename L::D PowOneThird(typename L::D t) {
  return FastPow<L>(t, kFastPowOneThird);
}

template <class L>
FIXED_POWER_ENTRY typename L::D Pow5_12(typename L::D v) { return FastPow<L>(v, kFastPow5_12); }

}  // namespace
}  // namespace fixed_powers

#endif  // POWERS_FAST_POW_H
