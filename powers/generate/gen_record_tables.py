#!/usr/bin/python3
"""Writes powers/tables/record_tables.h and powers/tables/record_tables.cpp:
the records, series coefficients, domains and rounding-test bounds of the
record phases of the three non-integer powers (powers/record_phase_isa.h),
the coefficients of the double-double series behind them
(powers/series_phase_isa.h), and proves each test bound (the error analysis
below, docs/powers-error-analysis.md).

    gen_record_tables.py OUTPUT_FOLDER

Run with Debian's /usr/bin/python3 (python3-mpmath); 300-bit arithmetic
throughout (its own rounding, near 2^-300, is covered by a safety factor
of 1 + 2^-100 on every bound). The powers, their domains, the writer and
the error algebra are tablegen.py's.

A record phase serves the binades [2^j w, 2^(j+1) w), w = the logarithm
table's offset (0.7071...), for j from `low` to `high`: 2^bits records a
binade, record i + 2^bits (j - low) for interval i of z = x / 2^j in
[w, 2w) (bits 52 - bits .. 51 of bits(z) - bits(w)). With invc that
interval's short reciprocal (chosen as for the logarithm table of
gen_log_exp_tables.py, by tablegen.choose_invc),
x * (invc 2^-j) - 1 = z invc - 1 = r is exact, and

    x^y = T (1 + r)^y,  T = 2^(y j) invc^-y,

for the exponent y as the exact double. A record holds invc 2^-j, the double
th nearest T, tl = (T - th) / th rounded, and a zero: RECORD_DOUBLES
doubles, the records of lanes/lanes.h (lanes::kRecordDoubles, which the
header asserts), of which the lane types' GatherRecord reads the first
three. (1 + r)^y = 1 + y r + r^2 q(r) is the binomial series up to
r^degree, y r an exact product. The record phase is analysed in both of
its orders of operations (plain, and fused on the lane types with a fused
multiply-add), and the rounding test's bound is one that both prove. The
double-double series behind the record phase sums the series to
r^DOUBLE_DOUBLE_DEGREE with double-double coefficients; its error is proven
the same way (analyse_series), and with it the bound of its own rounding
test (kSeriesTestBound).
"""
import io
import sys

import mpmath

from tablegen import (LOG_OFFSET_BITS, RECORD_POWERS, SAFETY, U, Value, add, binomials,
                      bits_to_double, choose_invc, coefficient_lines, dd, domain_bits, fma,
                      log2, mul, test_bound, to_mpf, tolerated, write_generated, write_table)

GENERATOR = "powers/generate/gen_record_tables.py"

# The doubles of a record: invc 2^-j, th, tl and 0 (lanes::kRecordDoubles).
RECORD_DOUBLES = 4

# The double-double series for the lanes the record phase's test rejects
# sums the series to r^DOUBLE_DOUBLE_DEGREE.
DOUBLE_DOUBLE_DEGREE = 13

HEADER_START = """// The record phases of the non-integer powers (powers/record_phase_isa.h):
// for each power its exponent, its domain of binades, its series and its
// table of records, the bound of its rounding test, proven by the
// generator's error analysis (docs/powers-error-analysis.md has the
// argument; the figures are below), and the coefficients of the
// double-double series behind it (powers/series_phase_isa.h), with its
// test's proven bound.
#ifndef POWERS_TABLES_RECORD_TABLES_H
#define POWERS_TABLES_RECORD_TABLES_H

#include <stdint.h>

#include "lanes/lanes.h"

namespace fixed_powers {

// Each record: invc 2^-j, th, tl, 0 (see powers/record_phase_isa.h), the
// lane types' records, which GatherRecord reads.
static_assert(lanes::kRecordDoubles == %(record_doubles)d, "records of invc 2^-j, th, tl and 0");
"""

# One power's members, with the figures of its analysis.
HEADER_POWER = """
// x^%(written)s for x in [%(start).6g, %(end).6g): binades %(low)d to %(high)d,
// %(per_binade)d records each, largest |r| = |x invc 2^-j - 1| %(rho).8g.
// Proven error of s + lo before the test, relative to th: 2^%(total).2f (series
// rounding 2^%(rounding).2f, series tail 2^%(tail).2f, evaluation 2^%(evaluation).2f), below the 2^%(tolerated).2f
// up to which the test with the bound 2^-%(test_exponent)d proves the rounding; in the
// fused order 2^%(fused_total).2f (evaluation 2^%(fused_evaluation).2f), below its 2^%(fused_tolerated).2f. Largest |tl|
// 2^%(tl_max).2f, largest |T / th - 1 - tl| 2^%(tau_max).2f.
struct %(name)sRecords {
  static constexpr double kExponent = %(exponent)s;  // %(written)s
  static constexpr uint64_t kDomainStartBits = 0x%(start_bits)016XULL;
  static constexpr double kDomainStart = %(start_hex)s;
  static constexpr double kDomainEnd = %(end_hex)s;
  static constexpr int kRecords = %(records)d;
  static constexpr int kIndexShift = %(index_shift)d;  // bits(x) - kDomainStartBits >> this
  // binomial(y, j) rounded, j = 2 .. %(degree)d.
  static constexpr double kSeries[%(series_count)d] = {
%(series)s};
  static constexpr double kTestBound = 0x1p-%(test_exponent)d;  // both orders'
  // The double-double series' test (powers/series_phase_isa.h): proven error
  // of s + lo before it, relative to th, 2^%(series_total).2f (evaluation 2^%(series_evaluation).2f, of
  // which lo's rounding 2^%(series_lo_rounding).2f; table 2^%(series_table).2f; coefficients 2^%(series_coefficients).2f,
  // tail 2^%(series_tail).2f), below the 2^%(series_tolerated).2f up to which this bound proves the
  // rounding.
  static constexpr double kSeriesTestBound = 0x1p-%(series_exponent)d;
  // For the double-double series: binomial(y, j) as double-doubles (high,
  // low), j = 1 .. %(dd_degree)d (terms after it below 2^%(dd_tail).1f).
  static constexpr double kDoubleDoubleSeries[%(dd_count)d] = {
%(dd_series)s};
  static const double kTable[lanes::kRecordDoubles * kRecords];
};
"""

HEADER_END = """
}  // namespace fixed_powers

#endif  // POWERS_TABLES_RECORD_TABLES_H
"""


def series_times_r2(coefficients, r, r2):
    """r^2 q(r) = c2 r^2 + c3 r^3 + ... as record_phase_isa.h's SeriesTimesR2
    evaluates it (the plain order)."""
    c = [Value(abs(v)) for v in coefficients]
    pairs = [add(c[i], mul(c[i + 1], r)) for i in range(0, len(c) - 1, 2)]
    r4 = mul(r2, r2)
    r6 = mul(r4, r2)
    head = add(mul(r2, pairs[0]), mul(r4, pairs[1]))
    if len(c) == 5:
        return add(head, mul(r6, c[4]))
    if len(c) == 6:
        return add(head, mul(r6, pairs[2]))
    if len(c) == 7:
        return add(head, mul(r6, add(pairs[2], mul(r2, c[6]))))
    raise ValueError("record_phase_isa.h evaluates series of 5, 6 or 7 coefficients")


def fused_series(coefficients, r, r2):
    """q(r) = c2 + c3 r + ... as record_phase_isa.h's FusedSeries evaluates it."""
    c = [Value(abs(v)) for v in coefficients]
    p0 = fma(c[1], r, c[0])
    p1 = fma(c[3], r, c[2])
    if len(c) == 5:
        p2 = c[4]
    elif len(c) == 6:
        p2 = fma(c[5], r, c[4])
    elif len(c) == 7:
        p2 = fma(c[6], r2, fma(c[5], r, c[4]))
    else:
        raise ValueError("record_phase_isa.h evaluates series of 5, 6 or 7 coefficients")
    return fma(mul(r2, r2), p2, fma(r2, p1, p0))


def analyse(y, degree, rho, tl_max, tau_max, coefficients, fused):
    """The proven error bound of the record phase relative to th, and the test
    bound it allows, for the plain or the fused order of operations. Follows
    record_phase_isa.h (RecordPhase::Approximate) operation by operation, with
    th taken as 1 (every bound is relative, so it scales with th)."""
    exact = binomials(y, degree + 2)
    # The series with the stored coefficients against (1 + r)^y - 1 - y r:
    # their rounding, and the terms after r^degree (|c_(j+1) / c_j| =
    # |y - j| / (j + 1) < 1, so the tail is below its first term / (1 - rho)).
    rounding = sum(abs(mpmath.mpf(c) - exact[j + 2]) * rho ** (j + 2)
                   for j, c in enumerate(coefficients))
    tail = abs(exact[degree + 1]) * rho ** (degree + 1) / (1 - rho)
    approximation = rounding + tail

    r = Value(rho)  # exact
    ph = Value(y * rho * (1 + U))  # y r = ph + pe exactly
    pe = Value(U * ph.ideal)
    r2 = mul(r, r)
    tl = Value(tl_max)
    # |s| <= s_bound, and s >= s_least, for th = 1.
    s_bound = (1 + ph.ideal * (1 + U)) * (1 + U)
    s_least = (1 - ph.ideal * (1 + U)) * (1 - U)
    if fused:
        # q = c2 + c3 r + ... by fused Estrin steps (fused_series);
        # pl = r2 q + (pe + (tl + tl ph)), s = th + th ph (one rounding), its
        # error se* = th ph + (th - s) rounded once (th - s is exact, and
        # |se*| <= U |s|), lo = th pl + se.
        q = fused_series(coefficients, r, r2)
        series = mul(r2, q)  # r^2 q, for |pe + r^2 q| below
        pl = fma(r2, q, add(pe, fma(tl, ph, tl)))
        se = Value(U * s_bound, U * U * s_bound)
        lo = fma(Value(1), pl, se)
    else:
        series = series_times_r2(coefficients, r, r2)
        w = add(tl, mul(tl, ph))  # tl (1 + ph)
        pl = add(add(pe, w), series)
        h = mul(Value(1), pl)  # th pl
        a_bound = ph.ideal * (1 + U)  # a = fl(th ph) = th ph - a_err
        a_err = Value(U * a_bound)
        s_err = Value(U * s_bound)  # s + s_err = th + a
        lo = add(add(s_err, a_err), h)
    series_part = pe.ideal + series.most()  # |pe + r^2 q|, computed
    # With pl* = pe + r^2 q, s + lo in exact arithmetic is
    # (1 + tl)(1 + ph + pl*) - tl pl* in both orders; the exact power over
    # th is (1 + tl + tau)(1 + r)^y.
    total = (lo.error + (1 + tl_max) * approximation + tl_max * series_part +
             tau_max * (1 + rho) ** y) * SAFETY
    return {
        "approximation": approximation, "tail": tail, "rounding": rounding,
        "evaluation": lo.error, "total": total, "s_least": s_least,
        "lo": lo.most(), "pl": series_part,
    }


# FastTwoSum(a, b) when |a| < |b| (so that its precondition fails): with
# each of its three operations rounded, |s + e - (a + b)| <= U |b| times this.
FAST_TWO_SUM_LOOSE = 1 + 5 * U + 2 * U * U


def analyse_series(y, rho, tl_max, tau_max, double_double):
    """The proven error bound of the double-double series relative to th,
    with the magnitudes its rounding test needs. Follows series_phase_isa.h
    (DoubleDoubleSeries) operation by operation: for every rounded operation
    a bound m on |its exact result| (from the bounds of its computed
    operands) gives its error U m and its result's bound m (1 + U); the
    exact transforms (TwoProduct, TwoSum, FastTwoSum where its precondition
    is proven) add nothing. The Horner part is absolute (it does not involve
    th), the last lines are relative to th (taken as 1). Over |r| <= rho,
    |tl| <= tl_max, |tau| <= tau_max. Gradual underflow (ql r, for one, may
    be tiny) adds at most 2^-1075 to each rounding (fewer than 64), and
    TwoProduct(th, vh) may be inexact only when |th vh| < 2^-960, erring
    then by less than 2^-900: below 2^-890 relative to th (th > 2^-9) in
    all, which SAFETY (2^-100 of a total near 2^-105) covers."""
    n = DOUBLE_DOUBLE_DEGREE
    exact = binomials(y, n + 2)  # C(y, 0 .. n + 1)
    hi = [mpmath.mpf(double_double[2 * i]) for i in range(n)]  # C(y, i + 1)
    lo = [mpmath.mpf(double_double[2 * i + 1]) for i in range(n)]
    # The coefficients' rounding (hi + lo is exact in 300 bits) and the tail
    # after r^n: |C(y, k+1) / C(y, k)| = |y - k| / (k + 1) < 1 for k >= 2.
    assert 0 < y < 3
    coefficients = sum(abs(exact[i + 1] - (hi[i] + lo[i])) * rho ** (i + 1) for i in range(n))
    tail = abs(exact[n + 1]) * rho ** (n + 1) / (1 - rho)

    def rounded(m):
        """(error, bound of the result) of a rounding of a value below m."""
        return U * m, m * (1 + U)

    # q = C_n first: qh + ql its stored double-double, no error; q* the
    # exact Horner value with the stored coefficients, |q*| <= q_exact.
    q_exact = abs(hi[n - 1] + lo[n - 1])
    q_error = mpmath.mpf(0)  # |qh + ql - q*|
    qh_max, ql_max, qh_least = abs(hi[n - 1]), abs(lo[n - 1]), abs(hi[n - 1])
    fast_two_sum_room = []  # least |sh| / largest |se| at each FastTwoSum
    for j in range(n - 2, -1, -1):
        # TwoProduct(qh, r): ph + pe = qh r exactly (|qh| >= qh_least and
        # |r| >= 2^-66 or r = 0: no underflow).
        assert qh_least > 2 ** -800
        ph_max = qh_max * rho * (1 + U)
        pe_max = U * qh_max * rho
        # pe = pe + ql r, two roundings.
        d1, m_max = rounded(ql_max * rho)
        d2, pe2_max = rounded(pe_max + m_max)
        # TwoSum(C_hi, ph): sh + se exactly.
        sh_sum = abs(hi[j]) + ph_max
        sh_max, se_max = sh_sum * (1 + U), U * sh_sum
        sh_least = (abs(hi[j]) - ph_max) * (1 - U)
        # se = se + (pe + C_lo), two roundings.
        d3, n_max = rounded(pe2_max + abs(lo[j]))
        d4, se2_max = rounded(se_max + n_max)
        # FastTwoSum(sh, se): its precondition |sh| >= |se| over the range.
        assert se2_max < sh_least, "FastTwoSum's precondition in Horner's step %d" % j
        fast_two_sum_room.append(sh_least / se2_max)
        # qh + ql = C_j + r (qh + ql)_old + d1 + d2 + d3 + d4.
        q_error = rho * q_error + d1 + d2 + d3 + d4
        q_exact = abs(hi[j] + lo[j]) + rho * q_exact
        q_most = q_exact + q_error
        qh_max, ql_max = q_most * (1 + U), U * q_most
        qh_least = (sh_least - se2_max) * (1 - U)
    # S = r q: TwoProduct(qh, r) = sh + sl exactly, then sl = sl + ql r.
    assert qh_least > 2 ** -800
    series_exact = rho * q_exact  # |S*|, S* = sum of the stored C_k r^k
    sh_max = qh_max * rho * (1 + U)
    sl0_max = U * qh_max * rho
    d5, m_max = rounded(ql_max * rho)
    d6, sl_max = rounded(sl0_max + m_max)
    series_error = rho * q_error + d5 + d6  # |sh + sl - S*|
    # V = S + tl + tl S: TwoSum(sh, tl) = vh + ve exactly, then
    # vl = ve + (sl + tl sh), three roundings; tl sh leaves out tl sl.
    ve_max = U * (sh_max + tl_max)
    d7, w_max = rounded(tl_max * sh_max)
    d8, x_max = rounded(sl_max + w_max)
    d9, vl_max = rounded(ve_max + x_max)
    v_error = series_error * (1 + tl_max) + tl_max * sl_max + d7 + d8 + d9  # |vh + vl - V*|
    v_most = series_exact * (1 + tl_max) + tl_max + v_error
    # FastTwoSum(vh, vl): exact when |vh| >= |vl| or vh = 0; where S is
    # near -tl, |vh| may be below |vl|, and it errs by at most loose.
    loose = U * vl_max * FAST_TWO_SUM_LOOSE
    vh_max = v_most * (1 + U)
    vl2_max = U * v_most + loose
    # th (1 + V), th = 1: TwoProduct(th, vh) = a + a_err, FastTwoSum(th, a) =
    # s + s_err (|a| < th), both exact; lo = s_err + (a_err + th vl), three
    # roundings.
    a_max, a_err_max = vh_max * (1 + U), U * vh_max
    assert a_max < 1, "FastTwoSum's precondition |th| >= |a|"
    s_err_max = U * (1 + a_max)
    s_least = (1 - a_max) * (1 - U)
    d11, b_max = rounded(vl2_max)
    d12, c_max = rounded(a_err_max + b_max)
    d13, lo_max = rounded(s_err_max + c_max)
    evaluation = v_error + loose + d11 + d12 + d13
    # s + lo = th (1 + vh + vl) + d11 + d12 + d13 exactly, vh + vl within
    # v_error + loose of V* = (1 + tl)(1 + S*) - 1; x^y = th (1 + tl + tau)(1 + r)^y.
    approximation = coefficients + tail
    table = tau_max * (1 + rho) ** y
    total = (evaluation + (1 + tl_max) * approximation + table) * SAFETY
    return {
        "total": total, "s_least": s_least, "lo": lo_max, "evaluation": evaluation,
        "horner": series_error, "v": v_error, "last": loose + d11 + d12 + d13,
        "lo_rounding": d13, "coefficients": coefficients, "tail": tail, "table": table,
        "fast_two_sum_room": min(fast_two_sum_room), "vl": vl_max,
    }


def binade_intervals(bits):
    """(invc, largest |z*invc - 1|) for each of the 2^bits intervals of
    z in [w, 2w), numbered by bits 52-bits .. 51 of bits(z) - bits(w)."""
    shift = 52 - bits
    result = []
    for i in range(1 << bits):
        a = bits_to_double(LOG_OFFSET_BITS + (i << shift))
        b = bits_to_double(LOG_OFFSET_BITS + ((i + 1) << shift) - 1)
        result.append(choose_invc(a, b))
    return result


def main():
    folder = sys.argv[1]
    header = io.StringIO()
    source = io.StringIO()
    header.write(HEADER_START % {"record_doubles": RECORD_DOUBLES})
    source.write('#include "powers/tables/record_tables.h"\n\nnamespace fixed_powers {\n\n')
    for name, written, low, high, degree, bits in RECORD_POWERS:
        intervals = binade_intervals(bits)
        rho = mpmath.mpf(0)
        for _, worst in intervals:
            rho = max(rho, to_mpf(worst))
        y_double = float(written)
        y = mpmath.mpf(y_double)
        records = []
        tl_max = mpmath.mpf(0)
        tau_max = mpmath.mpf(0)
        for j in range(low, high + 1):
            for c, _ in intervals:
                t = mpmath.power(2, y * j) * mpmath.power(mpmath.mpf(c), -y)
                th = float(t)
                assert th > 2 ** -9  # for analyse_series's underflow bound
                tl = float((t - th) / th)
                tau_max = max(tau_max, abs(t / th - 1 - tl))
                tl_max = max(tl_max, abs(mpmath.mpf(tl)))
                record = [float(mpmath.ldexp(c, -j)), th, tl, 0.0]
                assert len(record) == RECORD_DOUBLES
                records.extend(record)
        coefficients = [float(v) for v in binomials(y, degree + 1)[2:]]
        exact = binomials(y, DOUBLE_DOUBLE_DEGREE + 2)
        double_double = []
        for v in exact[1:DOUBLE_DOUBLE_DEGREE + 1]:
            double_double.extend(dd(v))
        double_double_tail = (abs(exact[DOUBLE_DOUBLE_DEGREE + 1]) *
                              rho ** (DOUBLE_DOUBLE_DEGREE + 1) / (1 - rho))
        result = analyse(y, degree, rho, tl_max, tau_max, coefficients, fused=False)
        fused = analyse(y, degree, rho, tl_max, tau_max, coefficients, fused=True)
        exponent = test_bound([result, fused])
        series = analyse_series(y, rho, tl_max, tau_max, double_double)
        series_exponent = test_bound([series])
        start_bits, end_bits = domain_bits(low, high)
        start, end = bits_to_double(start_bits), bits_to_double(end_bits)
        header.write(HEADER_POWER % {
            "name": name, "written": written, "exponent": y_double.hex(),
            "start": start, "end": end, "start_hex": start.hex(), "end_hex": end.hex(),
            "start_bits": start_bits, "low": low, "high": high,
            "per_binade": 1 << bits, "records": (high - low + 1) << bits,
            "index_shift": 52 - bits, "rho": float(rho),
            "total": log2(result["total"]), "rounding": log2(result["rounding"]),
            "tail": log2(result["tail"]), "evaluation": log2(result["evaluation"]),
            "tolerated": log2(tolerated(result, exponent)), "test_exponent": exponent,
            "fused_total": log2(fused["total"]), "fused_evaluation": log2(fused["evaluation"]),
            "fused_tolerated": log2(tolerated(fused, exponent)),
            "tl_max": log2(tl_max), "tau_max": log2(tau_max),
            "degree": degree, "series_count": len(coefficients),
            "series": coefficient_lines(coefficients),
            "dd_degree": DOUBLE_DOUBLE_DEGREE, "dd_tail": log2(double_double_tail),
            "dd_count": 2 * DOUBLE_DOUBLE_DEGREE, "dd_series": coefficient_lines(double_double, 2),
            "series_total": log2(series["total"]), "series_evaluation": log2(series["evaluation"]),
            "series_lo_rounding": log2(series["lo_rounding"]),
            "series_table": log2(series["table"]),
            "series_coefficients": log2(series["coefficients"]),
            "series_tail": log2(series["tail"]),
            "series_tolerated": log2(tolerated(series, series_exponent)),
            "series_exponent": series_exponent,
        })
        write_table(source, "%sRecords::kTable" % name, records)
        sys.stderr.write(
            "%(name)s: rho %(rho)s, total 2^%(total).2f (fused 2^%(fused).2f), test 2^-%(test)d, "
            "|lo| < 2^%(lo).2f, |pl| < 2^%(pl).2f\n" % {
                "name": name, "rho": mpmath.nstr(rho, 6), "total": log2(result["total"]),
                "fused": log2(fused["total"]), "test": exponent, "lo": log2(result["lo"]),
                "pl": log2(result["pl"])})
        sys.stderr.write(
            "%(name)s series: total 2^%(total).3f (Horner 2^%(horner).2f, V 2^%(v).2f, last lines "
            "2^%(last).2f, table 2^%(table).2f, coefficients 2^%(coefficients).2f, tail "
            "2^%(tail).2f), test 2^-%(test)d tolerating 2^%(tolerated).3f, |lo| < 2^%(lo).2f, "
            "|vl| < 2^%(vl).2f, FastTwoSum room 2^%(room).1f\n" % {
                "name": name, "total": log2(series["total"]), "horner": log2(series["horner"]),
                "v": log2(series["v"]), "last": log2(series["last"]),
                "table": log2(series["table"]), "coefficients": log2(series["coefficients"]),
                "tail": log2(series["tail"]), "test": series_exponent,
                "tolerated": log2(tolerated(series, series_exponent)), "lo": log2(series["lo"]),
                "vl": log2(series["vl"]), "room": log2(series["fast_two_sum_room"])})
    header.write(HEADER_END)
    source.write("}  // namespace fixed_powers\n")
    write_generated(folder, "record_tables.h", header.getvalue(), GENERATOR)
    write_generated(folder, "record_tables.cpp", source.getvalue(), GENERATOR)


if __name__ == "__main__":
    main()
