#!/usr/bin/python3
"""Writes powers/tables/log_exp_tables.h and powers/tables/log_exp_tables.cpp:
the tables and constants of the powers' logarithm and exponential
(powers/log_exp_phase_isa.h).

    gen_log_exp_tables.py OUTPUT_FOLDER

Run with Debian's /usr/bin/python3 (python3-mpmath). Every value is computed
with 300-bit arithmetic and rounded to double (or split into a double-double);
the writer and the short reciprocals are tablegen.py's.

Logarithm table: the reduced argument z = x / 2^k lies in [kLogOffset,
2*kLogOffset) and is split by bits 45..51 of (bits(x) - bits(kLogOffset)) into
128 intervals. Interval i holds invc, a short approximation of 1/z whose
quantum is chosen so that r = z*invc - 1 is exact in double for every z of the
interval (so an fma or Dekker product gives it without error), and -log(invc)
as hi + lo with hi a multiple of 2^-42 (so that k*log2hi + hi is exact). The
interval that holds 1.0 uses invc = 1 exactly, so that log(1) is exactly 0.
The records (gen_record_tables.py) choose their reciprocals the same way.

Exponential table: 2^(j/128) for j = 0..127 as a double-double.

Constants: log 2 split so that k * hi is exact for |k| < 2^11, log(2)/128
split so that n * hi is exact for |n| < 2^18, and 128/log 2 rounded.

The generator also proves the bound of the phase's rounding test
(kLogExpTestBound): analyse() follows Log, LogExpPowNormal and Exp of
log_exp_phase_isa.h operation by operation, from these tables' values, for
each of the three exponents (as exact doubles) over every positive normal
and subnormal argument whose lane is ordinary (|zh| < 707); the argument is
written out in docs/powers-error-analysis.md ("The log-exp phase"). A change
to that code or to these tables must be made in analyse() as well.
"""
import io
import sys
from fractions import Fraction

import mpmath

from tablegen import (LOG_OFFSET_BITS, RECORD_POWERS, SAFETY, U, Value, add, bits_to_double,
                      choose_invc, dd, hex_double, log2, mul, test_bound, to_mpf, tolerated,
                      ulp_of, write_generated, write_table)

LOG_INDEX_SHIFT = 45
N = 128

GENERATOR = "powers/generate/gen_log_exp_tables.py"

HEADER = """// Tables and constants of the powers' logarithm and exponential
// (powers/log_exp_phase_isa.h). Constant data only: they live in read-only
// storage and need no initialiser.
#ifndef POWERS_TABLES_LOG_EXP_TABLES_H
#define POWERS_TABLES_LOG_EXP_TABLES_H

#include <stdint.h>

namespace fixed_powers {

// The logarithm's reduction: x = 2^k z with z in [kLogOffset, 2 kLogOffset),
// interval i = bits 45..51 of bits(x) - kLogOffsetBits.
constexpr uint64_t kLogOffsetBits = 0x%(offset_bits)016XULL;
// Largest |z * invc - 1| over the intervals: %(worst_r).6g.

// log 2 as kLn2Hi + kLn2Lo, kLn2Hi with 42 fraction bits (k * kLn2Hi is
// exact for |k| < 2^11).
constexpr double kLn2Hi = %(ln2_hi)s;
constexpr double kLn2Lo = %(ln2_lo)s;
// log(2) / 128 as kLn2By128Hi + kLn2By128Lo (n * kLn2By128Hi is exact for
// |n| < 2^18), and 128 / log 2 rounded.
constexpr double kLn2By128Hi = %(ln2_by_n_hi)s;
constexpr double kLn2By128Lo = %(ln2_by_n_lo)s;
constexpr double k128ByLn2 = %(n_by_ln2)s;

// log: for interval i of the reduced argument, a short reciprocal invc and
// -log(invc) as a double-double.
extern const double kLogInvC[%(n)d];
extern const double kLogNegLogInvCHi[%(n)d];
extern const double kLogNegLogInvCLo[%(n)d];

// exp: 2^(j/128) as a double-double.
extern const double kExp2Hi[%(n)d];
extern const double kExp2Lo[%(n)d];

// The bound B of the log-exp phase's rounding test: where s + (lo + s B) and
// s + (lo - s B) round alike, s + lo rounded (then times 2^k) is the
// correctly rounded power, on the ordinary lanes (|zh| < 707). Proven by the
// generator's error analysis for every positive normal and subnormal x
// (docs/powers-error-analysis.md has the argument); binary logarithms of the
// bound on |x^y - (s + lo) 2^k| / (th 2^k) (th = 2^(j/128) rounded), of its
// parts |log x - (hi + lo)| and |y log x - n log(2)/128 - (rh + rl)|
// (absolute), and of what the test with this bound tolerates:
%(bound_lines)s
constexpr double kLogExpTestBound = 0x1p-%(test_exponent)d;

}  // namespace fixed_powers

#endif  // POWERS_TABLES_LOG_EXP_TABLES_H
"""


def log_intervals():
    """(invc, largest |z*invc - 1|) for each interval of the logarithm table."""
    result = []
    for i in range(N):
        a = bits_to_double(LOG_OFFSET_BITS + (i << LOG_INDEX_SHIFT))
        b = bits_to_double(LOG_OFFSET_BITS + ((i + 1) << LOG_INDEX_SHIFT) - 1)
        result.append(choose_invc(a, b))
    return result


# The error analysis of the log-exp phase (docs/powers-error-analysis.md,
# "The log-exp phase"), for its rounding test: every bound below is proven,
# none measured. Exact rationals (Fraction) where the tables are checked,
# 300-bit arithmetic (tablegen's Value algebra) for the bounds.

ORDINARY = 707  # the lanes the test serves: |zh| < 707
MOST_K = 1074   # |k + exponent_adjust| <= 1074 over positive doubles


def power_of_two_at_most(v):
    """The largest power of two (as an exponent) at most v > 0."""
    return int(mpmath.floor(mpmath.log(mpmath.mpf(v), 2)))


def check_tables(invc, logc_hi, logc_lo, exp_hi, exp_lo, ln2_hi, ln2_lo, l1, l2, inv):
    """Checks in exact arithmetic the claims of log_exp_phase_isa.h that
    depend on the tables alone, and measures the tables' errors. Returns the
    figures that analyse() needs (the same for every exponent)."""
    f = {}
    w = Fraction(bits_to_double(LOG_OFFSET_BITS))
    rho = Fraction(0)
    least_s2 = None  # least |log(1/invc)_hi + r| over the intervals with invc != 1 (k = 0)
    grid_r = None    # r is a multiple of 2^grid_r
    for i in range(N):
        a = Fraction(bits_to_double(LOG_OFFSET_BITS + (i << LOG_INDEX_SHIFT)))
        b = Fraction(bits_to_double(LOG_OFFSET_BITS + ((i + 1) << LOG_INDEX_SHIFT) - 1))
        c = Fraction(invc[i])
        ends = (a * c - 1, b * c - 1)  # r is monotone in z: its extremes are the ends'
        worst = max(abs(e) for e in ends)
        rho = max(rho, worst)
        if c == 1:
            # z - 1 is exact (Sterbenz, z in [1/2, 2]); log(1/invc) is 0.
            assert a <= 1 <= b and logc_hi[i] == 0 and logc_lo[i] == 0
            ulp_z = min(ulp_of(float(a)), ulp_of(float(b)))
            g = ulp_z
        else:
            # The interval lies in one binade, so r = z invc - 1 is a multiple
            # of ulp(z) * quantum(invc), below 2^53 of them: a double.
            assert not (a <= 1 <= b) and ulp_of(float(a)) == ulp_of(float(b))
            quantum = Fraction(1, c.denominator)
            g = ulp_of(float(a)) * quantum
            assert worst < 2 ** 53 * g, "z * invc - 1 is not exact in interval %d" % i
            # FastTwoSum(s2, -r2/2) for k = 0: s1 = hi_i, and |s1 + r| keeps
            # one sign over the interval, above r2/2.
            h = Fraction(logc_hi[i])
            sums = (h + ends[0], h + ends[1])
            assert sums[0] * sums[1] > 0
            least = min(abs(v) for v in sums)
            assert least * (1 - Fraction(1, 2 ** 53)) > worst ** 2 * (1 + Fraction(1, 2 ** 53)) / 2
            least_s2 = least if least_s2 is None else min(least_s2, least)
        assert g.numerator == 1  # g = 2^-e
        e = g.denominator.bit_length() - 1
        grid_r = e if grid_r is None else max(grid_r, e)
        # hi_i is a multiple of 2^-42 below 1 (so that k*ln2hi + hi_i is exact).
        assert (Fraction(logc_hi[i]) * 2 ** 42).denominator == 1 and abs(logc_hi[i]) < 1
    f["rho"] = to_mpf(rho)
    f["least_s2"] = to_mpf(least_s2)
    f["grid_r"] = grid_r
    f["log_hi_most"] = max(abs(mpmath.mpf(v)) for v in logc_hi)
    f["log_lo_most"] = max(abs(mpmath.mpf(v)) for v in logc_lo)
    f["log_lo_least"] = min(abs(mpmath.mpf(v)) for v in logc_lo if v != 0)
    # -log(invc) = hi + lo + tau_i.
    f["tau_log"] = max(abs(-mpmath.log(mpmath.mpf(c)) - h - l)
                       for c, h, l in zip(invc, logc_hi, logc_lo))
    # The largest |log z| for z in [w, 2w).
    f["log_z_most"] = max(-mpmath.log(to_mpf(w)), mpmath.log(2 * to_mpf(w)))
    # log 2 = ln2_hi + ln2_lo + tau_2; k * ln2_hi is exact for |k| < 2^11 and
    # k * ln2_hi + hi_i (a multiple of 2^-42, below 2^10) too.
    ln2 = mpmath.log(2)
    assert (Fraction(ln2_hi) * 2 ** 42).denominator == 1 and Fraction(ln2_hi) * 2 ** 42 < 2 ** 42
    assert MOST_K * ln2_hi + float(f["log_hi_most"]) < 2 ** 10
    f["tau_ln2"] = abs(ln2 - ln2_hi - ln2_lo)
    # log(2)/128 = l1 + l2 + tau_128, l1 a multiple of 2^-42 below 2^-7
    # (so n * l1 is exact for |n| < 2^18).
    m1 = Fraction(l1) * 2 ** 42
    assert m1.denominator == 1 and m1 < 2 ** 35
    f["l1_rest"] = ln2 / N - l1  # l2 + tau_128
    f["tau_128"] = abs(ln2 / N - l1 - l2)
    f["inv_error"] = abs(mpmath.mpf(inv) - N / ln2)
    # 2^(j/128) = th (1 + tl/th + tau_j/th), th in [1, 2).
    tl_most = mpmath.mpf(0)
    tau_exp = mpmath.mpf(0)
    for j in range(N):
        th, tl = mpmath.mpf(exp_hi[j]), mpmath.mpf(exp_lo[j])
        assert 1 <= th < 2
        tl_most = max(tl_most, abs(tl) / th)
        tau_exp = max(tau_exp, abs(mpmath.power(2, mpmath.mpf(j) / N) - th - tl) / th)
    f["tl_most"] = tl_most
    f["tau_exp"] = tau_exp
    return f


def log_evaluation(most_k, f, ln2_hi, ln2_lo):
    """Log of log_exp_phase_isa.h for |k + exponent_adjust| <= most_k: hi = s3
    and lo with lo's bounds (Value: |lo*| and |lo - lo*|, lo* = lo in exact
    arithmetic from its exact terms), and the bounds on |log x - (hi + lo*)|
    and |log x - (hi + lo)| (absolute)."""
    rho = f["rho"]
    # Coefficients as the code writes them (1.0 / 3.0 etc., rounded once).
    log_coefficients = [1.0 / 3.0, -1.0 / 4.0, 1.0 / 5.0, -1.0 / 6.0, 1.0 / 7.0, -1.0 / 8.0, 1.0 / 9.0]
    k = Value(most_k)
    # r = z invc - 1 exact (check_tables); s1 = k ln2_hi + hi_i exact.
    r = Value(rho)
    r2 = mul(r, r)  # TwoProduct: r2 rounded, r2_err = r^2 - r2 exactly
    s1_most = most_k * mpmath.mpf(ln2_hi) + f["log_hi_most"]
    s2_most = (s1_most + rho) * (1 + U)
    s3_most = (s2_most + r2.most() / 2) * (1 + U)  # = |hi|
    # FastTwoSum(s2, -r2/2): s2 = 0, or |s2| >= r2/2 (k = 0: check_tables;
    # k != 0: |s1 + r| >= ln2_hi - max |hi_i| - rho).
    assert (ln2_hi - f["log_hi_most"] - rho) * (1 - U) > r2.most() / 2
    e2 = Value(U * s2_most)          # TwoSum's error, exact
    e3 = Value(U * s3_most)          # FastTwoSum's error, exact
    r2_err_half = Value(U * rho ** 2 / 2)  # r2_err * -0.5, exact
    c = [Value(abs(mpmath.mpf(v))) for v in log_coefficients]
    p01 = add(c[0], mul(c[1], r))
    p23 = add(c[2], mul(c[3], r))
    p45 = add(c[4], mul(c[5], r))
    p = add(add(p01, mul(r2, p23)), mul(mul(r2, r2), add(p45, mul(r2, c[6]))))
    cubic = mul(mul(r, r2), p)
    small = add(e2, e3)
    small = add(small, r2_err_half)
    small = add(small, cubic)
    low_terms = add(mul(k, Value(abs(ln2_lo))), Value(f["log_lo_most"]))
    lo = add(small, low_terms)
    # log(x) = k log 2 - log(invc) + log1p(r), log1p(r) = r - r^2/2 +
    # sum_{m>=3} (-1)^(m+1) r^m / m: the stored coefficients' rounding and the
    # terms after r^9 (below rho^10 / (10 (1 - rho))).
    rounding = sum(abs(mpmath.mpf(v) - mpmath.mpf((-1) ** m) / (m + 3)) * rho ** (m + 3)
                   for m, v in enumerate(log_coefficients))
    tail = rho ** 10 / (10 * (1 - rho))
    exact_part = most_k * f["tau_ln2"] + f["tau_log"] + rounding + tail
    return {"lo": lo, "s3_most": s3_most, "rounding": rounding, "tail": tail,
            "exact_part": exact_part, "error": exact_part + lo.error, "cubic": cubic,
            "least_p": c[0].ideal - c[1].ideal * rho - mpmath.mpf(1) / 10,
            "most": lo.most() + exact_part + lo.error}


def analyse(y_double, f, ln2_hi, ln2_lo, l1, l2, inv):
    """The proven bound on |x^y - (s + lo) 2^k| / (th 2^k) over every positive
    normal and subnormal x whose lane is ordinary, for the exponent y (the
    exact double): Log, LogExpPowNormal and Exp of log_exp_phase_isa.h,
    operation by operation. Absolute bounds for the logarithm and the
    exponential's argument, bounds relative to th (taken as 1) after
    2^(j/128)."""
    y = mpmath.mpf(y_double)
    rho = f["rho"]
    exp_coefficients = [1.0 / 6.0, 1.0 / 24.0, 1.0 / 120.0, 1.0 / 720.0, 1.0 / 5040.0]

    # The range of k (k + exponent_adjust): every positive double has
    # |k| <= 1074; on the ordinary lanes also |y hi| <= |zh| (1 + u) < 707 / (1 - u),
    # and |log x - hi| <= |lo| + its error < 2^-20 for every |k| <= 1074 (checked
    # below), so |k| log 2 = |log x - log z| <= 707 / (y (1 - u)) + 2^-20 + max |log z|.
    assert log_evaluation(MOST_K, f, ln2_hi, ln2_lo)["most"] < mpmath.mpf(2) ** -20
    by_ordinary = (ORDINARY / (y * (1 - U)) + mpmath.mpf(2) ** -20 + f["log_z_most"]) / mpmath.log(2)
    most_k = min(MOST_K, int(mpmath.floor(by_ordinary)))
    log = log_evaluation(most_k, f, ln2_hi, ln2_lo)
    lo_log, s3_most = log["lo"], log["s3_most"]
    log_rounding, log_tail = log["rounding"], log["tail"]
    log_exact_part, log_error = log["exact_part"], log["error"]

    # z = y log x: zh + z_err = y hi exactly (TwoProduct), zl = z_err + y lo.
    zh_most = min(mpmath.mpf(ORDINARY), y * s3_most * (1 + U))
    z_err = Value(U * zh_most)
    zl = add(z_err, mul(Value(y), lo_log))
    # |Z - zh - zl*| <= y |log x - hi - lo*|, zl* = z_err + y lo*.
    z_exact_part = y * log_exact_part

    # Exp: on ordinary lanes the clamp leaves z = zh. t = fl(zh * 128/log2)
    # below 2^51, so n = round(t) exactly, and n_real = n.
    cn = mpmath.mpf(inv)
    most_n = int(mpmath.floor(zh_most * cn * (1 + U) + mpmath.mpf(1) / 2))
    assert most_n < 2 ** 18 and zh_most * cn * (1 + U) < 2 ** 51
    # |zh 128/log2 - n| <= 1/2 + |zh| |128/log2 - cn| + u |zh| cn.
    theta = mpmath.mpf(1) / 2 + zh_most * f["inv_error"] + U * zh_most * cn
    r_head_most = theta * mpmath.log(2) / N + most_n * abs(f["l1_rest"])
    # r_head = zh - n l1 exact: n = 0 gives zh; n != 0 needs |zh| >= 1/(2 cn (1 + u))
    # >= 2^-9, a multiple of 2^-61 like n l1, and |r_head| < 2^-8.
    assert 1 / (2 * cn * (1 + U)) >= mpmath.mpf(2) ** -9 and r_head_most < mpmath.mpf(2) ** -8
    n_l2 = mul(Value(most_n), Value(abs(l2)))
    d = add(zl, n_l2)  # zl - n l2, against zl* - n l2
    # rh + rl = r_head + d exactly (TwoSum); the exponential's argument is
    # Z - n log2/128 = rh + rl + delta.
    delta = z_exact_part + d.error + most_n * f["tau_128"]
    rh_most = (r_head_most + d.most()) * (1 + U)
    rl_most = U * rh_most
    rh = Value(rh_most)
    rl = Value(rl_most)
    q2 = mul(rh, rh)  # TwoProduct
    q2_err_half = Value(U * rh_most ** 2 / 2)
    ce = [Value(mpmath.mpf(v)) for v in exp_coefficients]
    q = add(add(ce[0], mul(ce[1], rh)), mul(q2, add(add(ce[2], mul(ce[3], rh)), mul(q2, ce[4]))))
    # FastTwoSum(rh, q2/2): q2 <= rh^2 (1 + u), so |q2/2| < |rh| (or rh = 0);
    # ph + pl0 = rh + q2/2.
    assert rh_most * (1 + U) / 2 < 1
    ph_most = (rh_most + q2.most() / 2) * (1 + U)
    pl0 = Value(U * ph_most)
    tail = add(q2_err_half, mul(mul(rh, q2), q))
    tail = add(tail, add(rl, mul(rl, rh)))
    pl = add(pl0, tail)
    # ph + pl* = rh + rh^2/2 + rh^3 Q(rh) + rl (1 + rh); against
    # E = expm1(rh + rl): the coefficients' rounding, the terms after rh^7,
    # and rl's terms (rl (e^rh - 1 - rh) + e^rh (e^rl - 1 - rl)).
    exp_rounding = sum(abs(mpmath.mpf(v) - 1 / mpmath.factorial(m + 3)) * rh_most ** (m + 3)
                       for m, v in enumerate(exp_coefficients))
    exp_tail = rh_most ** 8 / mpmath.factorial(8) / (1 - rh_most / 9)
    exp_rl = (rl_most * rh_most ** 2 / 2 * mpmath.exp(rh_most) +
              mpmath.exp(rh_most) * rl_most ** 2 / 2 * mpmath.exp(rl_most))
    exp_approximation = exp_rounding + exp_tail + exp_rl
    e_most = mpmath.expm1(rh_most + rl_most)  # |E|

    # 2^(j/128) (1 + ph + pl), relative to th: a + a_err = th ph (TwoProduct),
    # s + s_err = th + a (FastTwoSum, |a| <= th), lo = s_err + (a_err +
    # (th pl + (tl + tl ph))).
    a_most = ph_most * (1 + U)
    assert a_most < 1  # FastTwoSum(th, a): |a| < th
    s_most = (1 + a_most) * (1 + U)
    s_least = (1 - a_most) * (1 - U)
    pl_most = pl.most()
    tl = Value(f["tl_most"])
    w = add(tl, mul(tl, Value(ph_most)))
    lo = add(Value(U * s_most), add(Value(U * a_most), add(mul(Value(1), Value(pl_most)), w)))
    # s + lo* = (th + tl)(1 + ph) + th pl, and x^y / 2^k =
    # (th + tl + tau_j)(1 + E) e^delta, so their difference is
    # (th + tl + tau_j)(1 + E)(e^delta - 1) + tau_j (1 + E) + (th + tl)(E - ph - pl) + tl pl.
    tl_most, tau_exp = f["tl_most"], f["tau_exp"]
    from_delta = (1 + tl_most + tau_exp) * (1 + e_most) * delta * mpmath.exp(delta)
    from_table = tau_exp * (1 + e_most) + tl_most * pl_most
    from_polynomial = (1 + tl_most) * (exp_approximation + pl.error)
    total = (from_delta + from_table + from_polynomial + lo.error) * SAFETY

    # The grid of the values (every nonzero value is at least its grid): no
    # product leaves the normal range, and TwoProduct(rh, rh), TwoProduct(th,
    # ph) are exact. Exponents e for multiples of 2^-e.
    grid_hi = 2 * f["grid_r"] + 1                      # s1 2^-42, r, r2/2
    grid_cubic = 52 - power_of_two_at_most(mpmath.mpf(2) ** (-3 * f["grid_r"]) * (1 - U) ** 2 *
                                            log["least_p"])
    grid_lo = max(grid_hi, grid_cubic, 52 - power_of_two_at_most(f["log_lo_least"]),
                  52 - power_of_two_at_most(abs(ln2_lo)))
    grid_y = Fraction(y_double).denominator.bit_length() - 1
    grid_rh = max(grid_y + grid_hi, grid_y + grid_lo, 52 - power_of_two_at_most(abs(l2)))
    assert 2 * grid_rh <= 968 and 3 * grid_rh + 56 <= 1022

    return {
        "total": total, "s_least": s_least, "lo": lo.most(), "most_k": most_k,
        "most_n": most_n, "rho": rho, "rh": rh_most, "zl": zl.most(),
        "log_approximation": log_rounding + log_tail, "log_evaluation": lo_log.error,
        "log_error": log_error, "log_tables": most_k * f["tau_ln2"] + f["tau_log"],
        "product": zl.error - y * lo_log.error, "reduction": d.error - zl.error + most_n * f["tau_128"],
        "delta": delta, "exp_approximation": exp_approximation, "exp_evaluation": pl.error + lo.error,
        "lo_log": lo_log.most(), "grid_rh": grid_rh, "zh": zh_most,
    }


def main():
    folder = sys.argv[1]
    invc, logc_hi, logc_lo = [], [], []
    worst_r = Fraction(0)
    for c, worst in log_intervals():
        worst_r = max(worst_r, worst)
        # hi is a multiple of 2^-42, like k * kLn2Hi, so that their sum is
        # exact; lo holds the rest.
        value = -mpmath.log(mpmath.mpf(c))
        hi = float(mpmath.nint(value * 2 ** 42) / 2 ** 42)
        lo = float(value - mpmath.mpf(hi))
        invc.append(c)
        logc_hi.append(hi)
        logc_lo.append(lo)
    exp_hi, exp_lo = [], []
    for j in range(N):
        hi, lo = dd(mpmath.power(2, mpmath.mpf(j) / N))
        exp_hi.append(hi)
        exp_lo.append(lo)

    ln2 = mpmath.log(2)
    ln2_hi = float(mpmath.floor(ln2 * 2 ** 42) / 2 ** 42)
    ln2_lo = float(ln2 - ln2_hi)
    l1 = float(mpmath.floor(ln2 / N * 2 ** 42) / 2 ** 42)
    l2 = float(ln2 / N - l1)
    inv = float(N / ln2)

    tables = check_tables(invc, logc_hi, logc_lo, exp_hi, exp_lo, ln2_hi, ln2_lo, l1, l2, inv)
    assert tables["rho"] == to_mpf(worst_r)
    analyses = []
    for name, written, _, _, _, _ in RECORD_POWERS:
        result = analyse(float(written), tables, ln2_hi, ln2_lo, l1, l2, inv)
        result["exponent"] = test_bound([result])
        analyses.append((name, written, result))
        sys.stderr.write(
            "x^%(y)s: total 2^%(total).2f (log 2^%(log).2f: approximation 2^%(la).2f, evaluation "
            "2^%(le).2f; delta 2^%(delta).2f), test 2^-%(test)d alone, |k| <= %(k)d, |n| <= %(n)d, "
            "|rh| < 2^%(rh).2f, |zl| < 2^%(zl).2f, grid of rh 2^-%(grid)d\n" % {
                "y": written, "total": log2(result["total"]), "log": log2(result["log_error"]),
                "la": log2(result["log_approximation"]), "le": log2(result["log_evaluation"]),
                "delta": log2(result["delta"]), "test": result["exponent"],
                "k": result["most_k"], "n": result["most_n"], "rh": log2(result["rh"]),
                "zl": log2(result["zl"]), "grid": result["grid_rh"]})
    # One bound for the three: the largest that each proves.
    test_exponent = min(result["exponent"] for _, _, result in analyses)
    bound_lines = []
    for name, written, result in analyses:
        bound_lines.append(
            "//   x^%s: %.2f (log x %.2f, exp's argument %.2f), tolerated %.2f" % (
                written, log2(result["total"]), log2(result["log_error"]), log2(result["delta"]),
                log2(tolerated(result, test_exponent))))
    bound_lines.append("// (each exponent alone would prove %s)." % ", ".join(
        "2^-%d" % result["exponent"] for _, _, result in analyses))
    header = HEADER % {
        "bound_lines": "\n".join(bound_lines), "test_exponent": test_exponent,
        "offset_bits": LOG_OFFSET_BITS, "worst_r": float(worst_r),
        "ln2_hi": hex_double(ln2_hi), "ln2_lo": hex_double(ln2_lo),
        "ln2_by_n_hi": hex_double(l1), "ln2_by_n_lo": hex_double(l2),
        "n_by_ln2": hex_double(inv), "n": N,
    }
    write_generated(folder, "log_exp_tables.h", header, GENERATOR)

    out = io.StringIO()
    out.write('#include "powers/tables/log_exp_tables.h"\n\nnamespace fixed_powers {\n\n')
    write_table(out, "kLogInvC", invc)
    write_table(out, "kLogNegLogInvCHi", logc_hi)
    write_table(out, "kLogNegLogInvCLo", logc_lo)
    write_table(out, "kExp2Hi", exp_hi)
    write_table(out, "kExp2Lo", exp_lo)
    out.write("}  // namespace fixed_powers\n")
    write_generated(folder, "log_exp_tables.cpp", out.getvalue(), GENERATOR)


if __name__ == "__main__":
    main()
