#!/usr/bin/python3
"""Writes powers/tables/triple_log_tables.h and powers/tables/triple_log_tables.cpp:
the table, coefficients and constants of the powers' triple-logarithm phase
(powers/triple_log_phase_isa.h), and proves the bound of its decision.

    gen_triple_log_tables.py OUTPUT_FOLDER

Run with Debian's /usr/bin/python3 (python3-mpmath); 300-bit arithmetic
throughout, covered by tablegen.SAFETY on every bound. The writer, the short
reciprocals and the logarithm table's offset are tablegen.py's.

The phase decides x^y against the midpoints around a candidate R (a
positive normal double) from d = y log x - log R: x^y = R e^d, and with
R = 2^e m, m in [1, 2), x^y lies above the midpoint R + h 2^e (h = 2^-53,
or 2^-54 below a power of two) exactly when m (e^d - 1) > h. Its
logarithm: x = 2^k z, z in [w, 2w) (w the log-exp phase's offset,
0x1.69555p-1), and interval i = bits 42..51 of bits(z) - bits(w), one of
1024, has a short reciprocal invc (tablegen.choose_invc) that makes
r = z invc - 1 exact, and -log invc as a triple of doubles; then

    log x = k log 2 - log invc + r Q(r),  Q(r) = sum of (-1)^(m+1) r^(m-1) / m,

Q to r^(DEGREE - 1) by Horner's scheme: in doubles from the top, in
double-doubles from r^(DOUBLE_DOUBLE_FROM - 1) down, in triples of doubles
from r^(TRIPLE_FROM - 1) down. analyse() follows TripleLog, LogDifference
and Decide of triple_log_phase_isa.h operation by operation and writes the
bound of the decision (kTripleLogDecisionBound); docs/powers-error-analysis.md
("The triple-logarithm phase") has the argument. A change to that code must
be made in analyse() as well.
"""
import io
import sys
from fractions import Fraction

import mpmath

from tablegen import (LOG_OFFSET_BITS, RECORD_POWERS, SAFETY, U, bits_to_double, choose_invc,
                      log2, to_mpf, ulp_of, write_generated, write_table)

GENERATOR = "powers/generate/gen_triple_log_tables.py"

INDEX_BITS = 10
INDEX_SHIFT = 52 - INDEX_BITS
INTERVALS = 1 << INDEX_BITS
RECORD_DOUBLES = 4  # invc, and -log invc as three doubles (lanes::kRecordDoubles)

DEGREE = 13              # log1p(r) to r^DEGREE: Q's coefficients c_1 .. c_DEGREE
DOUBLE_DOUBLE_FROM = 8   # c_m in double-doubles for m <= 8
TRIPLE_FROM = 3          # and in triples for m <= 3

# The decision's run-time limits: the lanes it decides have |u1| <= T_LIMIT
# (t = y k_x - k_R, its leading part), and |dh| <= D_LIMIT where it takes F
# (|dh| <= 2 where it takes the sign of d).
T_LIMIT = 4
D_LIMIT = mpmath.mpf(2) ** -49
MOST_K = 1075  # |k| of every positive double, subnormals scaled by 2^54 included

HEADER = """// The table, coefficients and constants of the powers' triple-logarithm
// phase (powers/triple_log_phase_isa.h). Constant data only.
#ifndef POWERS_TABLES_TRIPLE_LOG_TABLES_H
#define POWERS_TABLES_TRIPLE_LOG_TABLES_H

#include "lanes/lanes.h"

namespace fixed_powers {

// For interval i of the reduced argument z (bits %(shift)d..51 of
// bits(z) - bits(kLogOffset)), the record invc, t1, t2, t3: a short
// reciprocal (r = z invc - 1 is exact, |r| <= %(rho).6g) and -log(invc) =
// t1 + t2 + t3 to 2^%(tau).2f.
static_assert(lanes::kRecordDoubles == %(record_doubles)d, "records of invc and three doubles");
constexpr int kTripleLogIndexShift = %(shift)d;
extern const double kTripleLogRecords[%(records)d];

// log1p(r) = r Q(r), Q = sum of (-1)^(m+1) r^(m-1) / m for m = 1 .. %(degree)d: each
// c_m as three doubles (the third and second zero where its terms are
// summed in fewer), Horner's scheme in triples for m <= kTripleLogTriple,
// in double-doubles for m <= kTripleLogDoubleDouble, else in doubles.
constexpr int kTripleLogDegree = %(degree)d;
constexpr int kTripleLogTriple = %(triple)d;
constexpr int kTripleLogDoubleDouble = %(double_double)d;
constexpr double kTripleLogSeries[%(series_size)d] = {
%(series)s
};

// log 2 as three doubles.
constexpr double kTripleLn2[3] = {%(ln2)s};

// The decision: with d = y log x - log R (R = 2^e m, m in [1, 2)), the lanes
// where |t1| <= %(t_limit)d and |dh| <= 2^-49 have |m (e^d - 1) - F| below
// this bound, F = m (dh + dl + dh^2 / 2) as computed (binary logarithms:
// log z %(log_error).2f, d %(d_error).2f, F %(f_error).2f, for the largest
// y, %(y_largest)s):
constexpr double kTripleLogDecisionBound = %(bound)s;

// The sign test, for a candidate below 2^-1022, whose midpoints M are doubles
// once scaled by 2^54: with d = y log x - log M, |d - s| < |s| where
// |s| > this bound, s = dh + dl rounded, whatever |dh| <= 2 (binary
// logarithm of the largest bound that an exponent needs: %(sign_error).2f).
constexpr double kTripleLogSignBound = %(sign_bound)s;

}  // namespace fixed_powers

#endif  // POWERS_TABLES_TRIPLE_LOG_TABLES_H
"""


def triple(value):
    """value as three doubles: each the double nearest what the ones before
    leave."""
    parts = []
    rest = mpmath.mpf(value)
    for _ in range(3):
        parts.append(float(rest))
        rest -= mpmath.mpf(parts[-1])
    return parts


def coefficients():
    """c_m = (-1)^(m+1)/m for m = 1 .. DEGREE, as three doubles each, with the
    parts that the evaluation does not read made zero."""
    result = []
    for m in range(1, DEGREE + 1):
        parts = triple(mpmath.mpf((-1) ** (m + 1)) / m)
        kept = 3 if m <= TRIPLE_FROM else 2 if m <= DOUBLE_DOUBLE_FROM else 1
        result.append(parts[:kept] + [0.0] * (3 - kept))
    return result


def intervals():
    """(invc, exact |r| bound) for each interval, with r checked exact."""
    result = []
    for i in range(INTERVALS):
        a = bits_to_double(LOG_OFFSET_BITS + (i << INDEX_SHIFT))
        b = bits_to_double(LOG_OFFSET_BITS + ((i + 1) << INDEX_SHIFT) - 1)
        c, worst = choose_invc(a, b)
        fa, fb, fc = Fraction(a), Fraction(b), Fraction(c)
        if fc != 1:
            # One binade: r is a multiple of ulp(z) quantum(invc), below 2^53 of them.
            assert ulp_of(a) == ulp_of(b)
            assert worst < 2 ** 53 * ulp_of(a) * Fraction(1, fc.denominator)
        result.append((c, worst))
    return result


def rounded(most):
    """(error, bound of the result) of one rounding of a value of at most most."""
    return U * most, most * (1 + U)


def two_sum(a, b):
    """Bounds of s and e, s + e = a + b exactly, from |a| <= a, |b| <= b."""
    return (a + b) * (1 + U), U * (a + b)


def two_product(a, b):
    return a * b * (1 + U), U * a * b


def analyse_log(rho, series, tau):
    """|log z - (l1 + l2 + l3)| over every interval (absolute), with the bounds
    of |l1|, |l2|, |l3|: TripleLog, operation by operation. Horner's q* is the
    exact value of the scheme with the stored coefficients."""
    c = [[abs(mpmath.mpf(v)) for v in cm] for cm in series]  # c[m - 1]
    stored = [sum(mpmath.mpf(v) for v in cm) for cm in series]
    # The approximation: the coefficients' rounding, and the terms after r^DEGREE.
    rounding = sum(abs(stored[m - 1] - mpmath.mpf((-1) ** (m + 1)) / m) * rho ** m
                   for m in range(1, DEGREE + 1))
    tail = rho ** (DEGREE + 1) / ((DEGREE + 1) * (1 - rho))
    # Doubles: q = c_m + r q, two roundings.
    q_exact = c[DEGREE - 1][0]
    error = mpmath.mpf(0)
    for m in range(DEGREE - 1, DOUBLE_DOUBLE_FROM, -1):
        d1, p = rounded(rho * (q_exact + error))
        d2, _ = rounded(c[m - 1][0] + p)
        error = rho * error + d1 + d2
        q_exact = c[m - 1][0] + rho * q_exact
    # Double-doubles: (qh, ql) = (c_hi + c_lo) + r (qh + ql).
    qh = (q_exact + error) * (1 + U)
    ql = U * (q_exact + error)
    for m in range(DOUBLE_DOUBLE_FROM, TRIPLE_FROM, -1):
        ph, pe = two_product(qh, rho)
        d1, p = rounded(ql * rho)
        d2, pe = rounded(pe + p)
        sh, se = two_sum(c[m - 1][0], ph)
        sh_least = (c[m - 1][0] - ph) * (1 - U)
        d3, n = rounded(pe + c[m - 1][1])
        d4, se = rounded(se + n)
        assert se < sh_least, "FastTwoSum's precondition at c_%d" % m
        error = rho * error + d1 + d2 + d3 + d4
        q_exact = c[m - 1][0] + c[m - 1][1] + rho * q_exact
        qh, ql = (sh + se) * (1 + U), U * (sh + se)
    # Triples: (q1, q2, q3) = c + r (q1 + q2 + q3).
    q1, q2, q3 = qh, ql, mpmath.mpf(0)
    for m in range(TRIPLE_FROM, 0, -1):
        p1, e1 = two_product(q1, rho)
        p2, e2 = two_product(q2, rho)
        d1, p3 = rounded(q3 * rho)
        s1, t1 = two_sum(c[m - 1][0], p1)
        s1_least = (c[m - 1][0] - p1) * (1 - U)
        a, ae = two_sum(c[m - 1][1], t1)
        b, be = two_sum(e1, p2)
        mid, me = two_sum(a, b)
        d2, w1 = rounded(ae + be)
        d3, w2 = rounded(w1 + me)
        d4, w3 = rounded(e2 + p3)
        d5, w4 = rounded(w3 + c[m - 1][2])
        d6, low = rounded(w2 + w4)
        assert mid < s1_least, "FastTwoSum's precondition at c_%d" % m
        error = rho * error + d1 + d2 + d3 + d4 + d5 + d6
        q_exact = sum(c[m - 1]) + rho * q_exact
        q1, q2, q3 = (s1 + mid) * (1 + U), U * (s1 + mid), low
    # log1p(r) = r (q1 + q2 + q3): a1 + a1e and a2 + a2e exact, a3 rounded.
    a1, a1e = two_product(q1, rho)
    a2, a2e = two_product(q2, rho)
    d_a3, a3 = rounded(q3 * rho)
    log1p_error = rho * error + d_a3 + rounding + tail
    return {"q_error": rho * error, "rounding": rounding, "tail": tail,
            "a1": a1, "a1e": a1e, "a2": a2, "a2e": a2e, "a3": a3, "log1p_error": log1p_error}


def analyse(y_double, rho, series, table, ln2):
    """The proven bound on |m (e^d - 1) - F| for the exponent y (the exact
    double), with its parts: TripleLog for x and R, LogDifference, Decide."""
    y = mpmath.mpf(y_double)
    t1_most = max(abs(mpmath.mpf(r[1])) for r in table)
    t2_most = max(abs(mpmath.mpf(r[2])) for r in table)
    t3_most = max(abs(mpmath.mpf(r[3])) for r in table)
    tau = max(abs(-mpmath.log(mpmath.mpf(r[0])) - sum(mpmath.mpf(v) for v in r[1:]))
              for r in table)
    p = analyse_log(rho, series, tau)
    # log z: (l1, e) = TwoSum(t1, a1); level 2 into l2 by TwoSum; level 3 rounded.
    l1, e = two_sum(t1_most, p["a1"])
    b, be = two_sum(e, t2_most)
    c, ce = two_sum(p["a1e"], p["a2"])
    l2, me = two_sum(b, c)
    d1, w1 = rounded(be + ce)
    d2, w2 = rounded(w1 + me)
    d3, w3 = rounded(t3_most + p["a2e"])
    d4, w4 = rounded(w3 + p["a3"])
    d5, l3 = rounded(w2 + w4)
    log_error = (p["log1p_error"] + tau + d1 + d2 + d3 + d4 + d5) * SAFETY

    # d = (y k_x - k_R) log 2 + y L_x - L_R, L = l1 + l2 + l3 for each.
    lam = [abs(mpmath.mpf(v)) for v in ln2]
    tau_ln2 = abs(mpmath.log(2) - sum(mpmath.mpf(v) for v in ln2))
    th = y * MOST_K * (1 + U)
    tl = U * y * MOST_K                  # TwoProduct(y, k_x)
    u1 = mpmath.mpf(T_LIMIT)             # TwoSum(th, -k_R), checked at run time
    u2 = U * u1
    # Level 1, exactly: y l1_x, u1 lambda1, tl lambda1 and -l1_R.
    e, ee = two_product(y, l1)
    a, ae = two_product(u1, lam[0])
    bb, bbe = two_product(tl, lam[0])
    s1, s1e = two_sum(e, l1)
    s2, s2e = two_sum(s1, a)
    s3, s3e = two_sum(s2, bb)
    # Level 2, exactly (TwoSum), its errors into level 3.
    g, ge = two_product(u1, lam[1])
    h, he = two_product(u2, lam[0])
    mm, mme = two_product(y, l2)
    level2 = [ee, ae, bbe, s1e, s2e, s3e, g, h, mm, l2]
    acc, level3 = level2[0], []
    for term in level2[1:]:
        acc, err = two_sum(acc, term)
        level3.append(err)
    # Level 3, rounded: the errors above, the products' low parts, the third parts.
    roundings = mpmath.mpf(0)
    products = [y * l3, u1 * lam[2], u2 * lam[1], tl * lam[1]]
    for v in products:
        roundings += U * v
    level3 += [ge, he, mme, l3] + [v * (1 + U) for v in products]
    most3 = level3[0]
    for term in level3[1:]:
        most3 += term
        roundings += U * most3
    # Left out: u2 lambda3 and tl lambda3.
    left_out = (u2 + tl) * lam[2]
    # (dh, dl) = TwoSum(s3, acc), dl = dl + level 3: one rounding, of a value
    # below U |dh| + level 3, with |dh| <= D_LIMIT on the lanes decided by F.
    d_fixed = (y * log_error + log_error + (u1 + u2 + tl) * tau_ln2 + roundings + left_out +
               U * most3 * (1 + U)) * SAFETY
    d_error = d_fixed + U * U * D_LIMIT * 2 * SAFETY
    dl_most = (U * D_LIMIT + most3) * (1 + U)
    # The sign test of the subnormal candidates' midpoints, for any |dh| <= 2:
    # s = fl(dh + dl), and |d - s| <= d_fixed + U^2 |dh| + U |s| + (terms of
    # U^2 level 3, near 2^-206, which the factor 1 + 2^-50 covers), with
    # |dh| <= (|s| + level 3) (1 + 2 U): so |s| (1 - 3 U) > that gives d's sign.
    sign_error = d_fixed * (1 + mpmath.mpf(2) ** -50) / (1 - 3 * U)

    # F = m (dh + dl + dh^2/2) - h: p + pe = m dh exactly, rest = pe + (m dl + m (dh dh 0.5)).
    m_most = 2
    pe = U * m_most * D_LIMIT
    r1, sq = rounded(D_LIMIT ** 2)
    r2, msq = rounded(m_most * sq / 2)
    r3, mdl = rounded(m_most * dl_most)
    r4, inner = rounded(msq + mdl)
    r5, rest = rounded(pe + inner)
    d_most = D_LIMIT + dl_most
    series_left = m_most * (d_most ** 3 / 6 * mpmath.exp(d_most) + D_LIMIT * dl_most + dl_most ** 2)
    f_error = (m_most * d_error * mpmath.exp(d_most + d_error) + series_left +
               m_most * r1 / 2 + r2 + r3 + r4 + r5) * SAFETY
    # Where p -/+ h is not exact, |p -/+ h| >= h/2 >= 2^-55 and the sign is
    # clear: rest and the bound are far below.
    assert rest + 2 * f_error < mpmath.mpf(2) ** -56
    return {"log_error": log_error, "d_error": d_error, "f_error": f_error,
            "sign_error": sign_error,
            "q_error": p["q_error"], "approximation": p["rounding"] + p["tail"], "tau": tau}


def main():
    folder = sys.argv[1]
    table = []
    rho = Fraction(0)
    for c, worst in intervals():
        rho = max(rho, worst)
        t = triple(-mpmath.log(mpmath.mpf(c)))
        table.append([c] + t)
    series = coefficients()
    ln2 = triple(mpmath.log(2))
    rho_mp = to_mpf(rho)
    analyses = []
    for name, written, _, _, _, _ in RECORD_POWERS:
        result = analyse(float(written), rho_mp, series, table, ln2)
        analyses.append((written, result))
        sys.stderr.write(
            "x^%s: log z 2^%.2f (Horner 2^%.2f, approximation 2^%.2f, table 2^%.2f), d 2^%.2f, "
            "F 2^%.2f\n" % (written, log2(result["log_error"]), log2(result["q_error"]),
                            log2(result["approximation"]), log2(result["tau"]),
                            log2(result["d_error"]), log2(result["f_error"])))
    written, worst = max(analyses, key=lambda a: a[1]["f_error"])
    bound = mpmath.mpf(2) ** int(mpmath.ceil(mpmath.log(worst["f_error"] * (1 + U), 2)))
    sign_worst = max(result["sign_error"] for _, result in analyses)
    sign_bound = mpmath.mpf(2) ** int(mpmath.ceil(mpmath.log(sign_worst, 2)))
    series_lines = "\n".join("    %s, %s, %s," % tuple(v.hex() for v in cm) for cm in series)
    header = HEADER % {
        "shift": INDEX_SHIFT, "rho": float(rho), "tau": log2(worst["tau"]),
        "record_doubles": RECORD_DOUBLES, "records": RECORD_DOUBLES * INTERVALS,
        "degree": DEGREE, "triple": TRIPLE_FROM, "double_double": DOUBLE_DOUBLE_FROM,
        "series_size": 3 * DEGREE, "series": series_lines,
        "ln2": ", ".join(v.hex() for v in ln2), "t_limit": T_LIMIT,
        "log_error": log2(worst["log_error"]), "d_error": log2(worst["d_error"]),
        "f_error": log2(worst["f_error"]), "y_largest": written,
        "bound": "0x1p%d" % int(mpmath.log(bound, 2)),
        "sign_error": log2(sign_worst), "sign_bound": "0x1p%d" % int(mpmath.log(sign_bound, 2)),
    }
    write_generated(folder, "triple_log_tables.h", header, GENERATOR)
    out = io.StringIO()
    out.write('#include "powers/tables/triple_log_tables.h"\n\nnamespace fixed_powers {\n\n')
    write_table(out, "kTripleLogRecords", [v for record in table for v in record])
    out.write("}  // namespace fixed_powers\n")
    write_generated(folder, "triple_log_tables.cpp", out.getvalue(), GENERATOR)


if __name__ == "__main__":
    main()
