#!/usr/bin/python3
"""Writes powers/tables/record_tables.h and powers/tables/record_tables.cpp: the
records, series coefficients, domains and rounding-test bounds of the fast
phases of the three non-integer powers (powers/non_integer_powers_isa.h), and proves each
test bound (the error analysis below, docs/powers-error-analysis.md).

    gen_record_tables.py OUTPUT_FOLDER

Run with Debian's /usr/bin/python3 (python3-mpmath); 300-bit arithmetic
throughout (its own rounding, near 2^-300, is covered by a safety factor
of 1 + 2^-100 on every bound).

A fast phase serves the binades [2^j w, 2^(j+1) w), w = the logarithm
table's offset (0.7071...), for j from `low` to `high`: 2^bits records a
binade, record i + 2^bits (j - low) for interval i of z = x / 2^j in
[w, 2w) (bits 52 - bits .. 51 of bits(z) - bits(w)). With invc that
interval's short reciprocal (chosen as in gen_log_exp_tables.py),
x * (invc 2^-j) - 1 = z invc - 1 = r is exact, and

    x^y = T (1 + r)^y,  T = 2^(y j) invc^-y,

for the exponent y as the exact double. A record holds invc 2^-j, the double
th nearest T, tl = (T - th) / th rounded, and a zero: RECORD_DOUBLES
doubles, the records of lanes/lanes.h (lanes::kRecordDoubles, which the
header asserts), of which the lane types' GatherRecord reads the first
three. (1 + r)^y = 1 + y r + r^2 q(r) is the binomial series up to
r^degree, y r an exact product. The fast phase is analysed in
both of its orders of operations (plain, and fused on the lane types with
a fused multiply-add), and the rounding test's bound is one that both
prove. The precise phase behind the fast one sums the series to
r^PRECISE_DEGREE with double-double coefficients.
"""
import io
import os
import sys
from fractions import Fraction

import mpmath

import gen_log_exp_tables as base

mpmath.mp.prec = 300

GENERATOR = "powers/generate/gen_record_tables.py"

# name, the exponent as written in the sources, lowest and highest binade,
# degree of the series (the series' order: its last term is r^degree), and
# the bits that number a binade's records (2^bits records a binade).
POWERS = [
    ("Linearise", "2.4", -3, 0, 6, 8),
    ("Compand", "0.3333333333333333", -7, 0, 7, 8),
    ("Encode", "0.4166666666666667", -8, 2, 7, 8),
]

# The doubles of a record: invc 2^-j, th, tl and 0 (lanes::kRecordDoubles).
RECORD_DOUBLES = 4

# The precise phase for the lanes the fast phase's test rejects sums the
# series to r^PRECISE_DEGREE in double-double arithmetic.
PRECISE_DEGREE = 13

U = mpmath.mpf(2) ** -53  # unit roundoff of double
SAFETY = 1 + mpmath.mpf(2) ** -100


class Value:
    """A computed double: `ideal` bounds |the value in exact arithmetic|,
    `error` bounds |computed - that value|, over the whole domain."""

    def __init__(self, ideal, error=0):
        self.ideal = mpmath.mpf(ideal)
        self.error = mpmath.mpf(error)

    def most(self):
        return self.ideal + self.error


def add(a, b):
    """fl(a + b): the inputs' errors, and one rounding of at most U |a + b|."""
    ideal = a.ideal + b.ideal
    return Value(ideal, a.error + b.error + U * (ideal + a.error + b.error))


def mul(a, b):
    """fl(a * b): |ab - a'b'| <= |a| e_b + |b'| e_a, and one rounding."""
    ideal = a.ideal * b.ideal
    propagated = a.most() * b.error + b.ideal * a.error
    return Value(ideal, propagated + U * a.most() * b.most())


def fma(a, b, c):
    """fl(a * b + c), one rounding: the inputs' errors, and at most U |ab + c|."""
    ideal = a.ideal * b.ideal + c.ideal
    propagated = a.most() * b.error + b.ideal * a.error + c.error
    return Value(ideal, propagated + U * (ideal + propagated))


def series_times_r2(coefficients, r, r2):
    """r^2 q(r) = c2 r^2 + c3 r^3 + ... as fast_pow_isa.h evaluates it."""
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
    raise ValueError("fast_pow_isa.h evaluates series of 5, 6 or 7 coefficients")


def fused_series(coefficients, r, r2):
    """q(r) = c2 + c3 r + ... as fast_pow_isa.h's FusedSeries evaluates it."""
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
        raise ValueError("fast_pow_isa.h evaluates series of 5, 6 or 7 coefficients")
    return fma(mul(r2, r2), p2, fma(r2, p1, p0))


def binomials(y, count):
    """binomial(y, j) for j = 0 .. count - 1, exactly (to 300 bits)."""
    values = [mpmath.mpf(1)]
    for j in range(1, count):
        values.append(values[-1] * (y - (j - 1)) / j)
    return values


def analyse(y, degree, rho, tl_max, tau_max, coefficients, fused):
    """The proven error bound of the fast phase relative to th, and the test
    bound it allows, for the plain or the fused order of operations. Follows
    fast_pow_isa.h operation by operation, with th taken as 1 (every bound is
    relative, so it scales with th)."""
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


def tolerated(analysis, exponent):
    """The largest total error (relative to th) up to which the test with the
    bound B = 2^-exponent proves the rounding: the test accepts s + (lo +- s B)
    when both round alike, which proves it when total <= s B (1 - U) - U |lo|
    (docs/powers-error-analysis.md)."""
    return (analysis["s_least"] * mpmath.mpf(2) ** -exponent * (1 - U) -
            U * analysis["lo"])


def test_bound(analyses):
    """The rounding test's bound B = 2^-exponent: the smallest power of two
    that every one of the analyses (the orders of operations that share the
    test) proves."""
    exponent = 0
    while all(a["total"] <= tolerated(a, exponent + 1) for a in analyses):
        exponent += 1
    assert exponent > 53, "no test bound below the double precision"
    return exponent


def log2(v):
    return float(mpmath.log(v, 2))


def domain_bits(low, high):
    """bits(start) and bits(end) of the binades low .. high of a fast phase."""
    return ((base.LOG_OFFSET_BITS + (low << 52)) % (1 << 64),
            base.LOG_OFFSET_BITS + ((high + 1) << 52))


def coefficient_lines(values, per_line=3):
    """Hexadecimal doubles, three to a line, indented for a member's braces."""
    lines = []
    for k in range(0, len(values), per_line):
        lines.append("      " + " ".join(v.hex() + "," for v in values[k:k + per_line]))
    return "\n".join(lines)


def binade_intervals(bits):
    """(invc, largest |z*invc - 1|) for each of the 2^bits intervals of
    z in [w, 2w), numbered by bits 52-bits .. 51 of bits(z) - bits(w)."""
    shift = 52 - bits
    result = []
    for i in range(1 << bits):
        a = base.bits_to_double(base.LOG_OFFSET_BITS + (i << shift))
        b = base.bits_to_double(base.LOG_OFFSET_BITS + ((i + 1) << shift) - 1)
        result.append(base.choose_invc(a, b))
    return result


def main():
    folder = sys.argv[1]
    header = io.StringIO()
    source = io.StringIO()
    header.write("""// The fast phases of the non-integer powers (fast_pow_isa.h): for each power its
// exponent, its domain of binades, its series and its table of records, and
// the bound of its rounding test, proven by the generator's error analysis
// (docs/powers-error-analysis.md has the argument; the figures are below).
#ifndef POWERS_FAST_POW_TABLES_H
#define POWERS_FAST_POW_TABLES_H

#include <stdint.h>

#include "lanes/lanes.h"

namespace fixed_powers {

// Each record: invc 2^-j, th, tl, 0 (see fast_pow_isa.h), the lane types'
// records, which GatherRecord reads.
static_assert(lanes::kRecordDoubles == %d, "records of invc 2^-j, th, tl and 0");
""" % RECORD_DOUBLES)
    source.write('#include "powers/tables/record_tables.h"\n\nnamespace fixed_powers {\n\n')
    for name, written, low, high, degree, bits in POWERS:
        intervals = binade_intervals(bits)
        rho = mpmath.mpf(0)
        for _, worst in intervals:
            rho = max(rho, base.to_mpf(worst))
        y_double = float(written)
        y = mpmath.mpf(y_double)
        records = []
        tl_max = mpmath.mpf(0)
        tau_max = mpmath.mpf(0)
        for j in range(low, high + 1):
            for c, _ in intervals:
                t = mpmath.power(2, y * j) * mpmath.power(mpmath.mpf(c), -y)
                th = float(t)
                tl = float((t - th) / th)
                tau_max = max(tau_max, abs(t / th - 1 - tl))
                tl_max = max(tl_max, abs(mpmath.mpf(tl)))
                record = [float(mpmath.ldexp(c, -j)), th, tl, 0.0]
                assert len(record) == RECORD_DOUBLES
                records.extend(record)
        coefficients = [float(v) for v in binomials(y, degree + 1)[2:]]
        exact = binomials(y, PRECISE_DEGREE + 2)
        precise = []
        for v in exact[1:PRECISE_DEGREE + 1]:
            precise.extend(base.dd(v))
        precise_tail = abs(exact[PRECISE_DEGREE + 1]) * rho ** (PRECISE_DEGREE + 1) / (1 - rho)
        result = analyse(y, degree, rho, tl_max, tau_max, coefficients, fused=False)
        fused = analyse(y, degree, rho, tl_max, tau_max, coefficients, fused=True)
        exponent = test_bound([result, fused])
        start_bits, end_bits = domain_bits(low, high)
        count = (high - low + 1) << bits
        header.write("""
// x^%s for x in [%.6g, %.6g): binades %d to %d,
// %d records each, largest |r| = |x invc 2^-j - 1| %.8g.
// Proven error of s + lo before the test, relative to th: 2^%.2f (series
// rounding 2^%.2f, series tail 2^%.2f, evaluation 2^%.2f), below the 2^%.2f
// up to which the test with the bound 2^-%d proves the rounding; in the
// fused order 2^%.2f (evaluation 2^%.2f), below its 2^%.2f. Largest |tl|
// 2^%.2f, largest |T / th - 1 - tl| 2^%.2f.
struct %sFastPhase {
  static constexpr double kExponent = %s;  // %s
  static constexpr uint64_t kDomainStartBits = 0x%016XULL;
  static constexpr double kDomainStart = %s;
  static constexpr double kDomainEnd = %s;
  static constexpr int kRecords = %d;
  static constexpr int kIndexShift = %d;  // bits(x) - kDomainStartBits >> this
  // binomial(y, j) rounded, j = 2 .. %d.
  static constexpr double kSeries[%d] = {
%s};
  static constexpr double kTestBound = 0x1p-%d;  // both orders'
  // For the precise phase: binomial(y, j) as double-doubles (high, low),
  // j = 1 .. %d (terms after it below 2^%.1f).
  static constexpr double kDoubleDoubleSeries[%d] = {
%s};
  static const double kTable[lanes::kRecordDoubles * kRecords];
};
""" % (written, base.bits_to_double(start_bits), base.bits_to_double(end_bits), low, high,
       1 << bits, float(rho),
       log2(result["total"]), log2(result["rounding"]), log2(result["tail"]),
       log2(result["evaluation"]), log2(tolerated(result, exponent)), exponent,
       log2(fused["total"]), log2(fused["evaluation"]), log2(tolerated(fused, exponent)),
       log2(tl_max), log2(tau_max),
       name, y_double.hex(), written, start_bits, base.bits_to_double(start_bits).hex(),
       base.bits_to_double(end_bits).hex(), count, 52 - bits, degree, len(coefficients),
       coefficient_lines(coefficients), exponent, PRECISE_DEGREE,
       log2(precise_tail), 2 * PRECISE_DEGREE, coefficient_lines(precise, 2)))
        base.write_table(source, "%sFastPhase::kTable" % name, records)
        sys.stderr.write("%s: rho %s, total 2^%.2f (fused 2^%.2f), test 2^-%d, "
                         "|lo| < 2^%.2f, |pl| < 2^%.2f\n" % (
                             name, mpmath.nstr(rho, 6), log2(result["total"]),
                             log2(fused["total"]), exponent, log2(result["lo"]),
                             log2(result["pl"])))
    header.write("\n}  // namespace fixed_powers\n\n#endif  // POWERS_FAST_POW_TABLES_H\n")
    source.write("}  // namespace fixed_powers\n")
    base.write_generated(folder, "fast_pow_tables.h", header.getvalue(), GENERATOR)
    base.write_generated(folder, "fast_pow_tables.cpp", source.getvalue(), GENERATOR)


if __name__ == "__main__":
    main()
