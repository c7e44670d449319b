#!/usr/bin/python3
"""Writes powers/tables/register_tables.h: the tables, constants and
rounding-test bounds of the register-table phases of the non-integer powers
on AVX-512, whose tables are held in registers
(powers/register_table_phase_avx512.h), and proves each test bound (the
error analysis below, docs/powers-error-analysis.md).

    gen_register_tables.py OUTPUT_FOLDER

Run with Debian's /usr/bin/python3 (python3-mpmath); 300-bit arithmetic
throughout (its own rounding is covered by the factor 1 + 2^-100 on every
bound). The error algebra, the rounding test's bound and the writer are
tablegen.py's, shared with gen_record_tables.py, and so are the records'
domains, inside which each power's domain here lies.

For x = 2^e m, m in [1, 2), the top 5 bits of m's fraction number one of 32
intervals of m, with invc the double nearest the reciprocal of its centre;
the exponent field's low bits number 2^(y e). Then, with p + pe = m invc
exactly and a = p - 1 (exact, Sterbenz),

    x^y = 2^(y e) invc^-y (1 + a + pe)^y,

2^(y e) = eh (1 + el) and invc^-y = ih (1 + il) to 2^-107 (tables of
doubles), and (1 + a + pe)^y is the binomial series in a to a^degree plus
pe times the series' derivative to a^2. The exact product hp + hl = ih eh
gives the result's scale; everything else is relative to hp.
"""
import io
import sys
from fractions import Fraction

import mpmath

from tablegen import (RECORD_POWERS, SAFETY, U, Value, add, binomials, bits_to_double,
                      coefficient_lines, domain_bits, fma, log2, test_bound, to_mpf,
                      tolerated, write_generated)

GENERATOR = "powers/generate/gen_register_tables.py"

INTERVAL_BITS = 5  # 32 intervals of m: four registers of eight doubles a table

# name, the exponent as written, the lowest exponent e of 2^(y e) and that
# table's length (8: one register, 16: two), and the series' degree. The
# phase's domain lies inside the records' domain of the power of the same
# name (tablegen.RECORD_POWERS, record_tables.h).
POWERS = [
    ("Linearise", "2.4", -4, 8, 9),
    ("Compand", "0.3333333333333333", -7, 8, 10),
    ("Encode", "0.4166666666666667", -9, 16, 10),
]

HEADER_START = """// The register-table phases of the non-integer powers on AVX-512
// (powers/register_table_phase_avx512.h): for each power its exponent and
// domain, the 32-entry tables of the intervals of m (invc and invc^-y as a
// high and a relative low part), the table of 2^(y e), the series, and the
// bound of its rounding test, proven by the generator's error analysis
// (docs/powers-error-analysis.md has the argument; the figures are below).
#ifndef POWERS_TABLES_REGISTER_TABLES_H
#define POWERS_TABLES_REGISTER_TABLES_H

namespace fixed_powers {
"""

# One power's constants, with the figures of its analysis; its tables follow.
HEADER_POWER = """
// x^%(written)s for x in [%(start).6g, %(end).6g) (inside the records' domain,
// record_tables.h); 2^(y e) for e = %(exponent_low)d .. %(exponent_high)d; largest |m invc - 1| %(rho).8g.
// The series in a to a^%(degree)d.
// Proven error of s + lo before the test, relative to hp: 2^%(total).2f
// (evaluation 2^%(evaluation).2f, approximation 2^%(approximation).2f: series tail 2^%(tail).2f,
// coefficients' rounding 2^%(rounding).2f), below the 2^%(allowed).2f up to which the test with
// the bound 2^-%(test_exponent)d proves the rounding; an accepted lane's exact power lies at
// least 2^%(margin).2f of itself from a midpoint. Largest |il| 2^%(tl_i).2f, |el| 2^%(tl_e).2f;
// the tables' rounding below 2^%(tau).2f.
struct %(name)sRegisterTables {
  static constexpr double kExponent = %(exponent)s;  // %(written)s
  static constexpr double kDomainStart = %(start_hex)s;
  static constexpr double kDomainEnd = %(end_hex)s;
  // binomial(y, k) rounded, k = 2 .. %(degree)d; the rest of binomial(y, 2); the
  // derivative's coefficients 2 c2 and 3 binomial(y, 3) rounded.
  static constexpr double kSeries[%(series_count)d] = {
%(series)s};
  static constexpr double kSquareLow = %(square_low)s;
  static constexpr double kSlope1 = %(slope1)s;
  static constexpr double kSlope2 = %(slope2)s;
  static constexpr double kTestBound = 0x1p-%(test_exponent)d;
  static constexpr int kExponentEntries = %(exponent_entries)d;
"""

HEADER_END = """
}  // namespace fixed_powers

#endif  // POWERS_TABLES_REGISTER_TABLES_H
"""


def records_domain(name):
    """[start, end) of the records' domain of this power (record_tables.h)."""
    for records_name, _, low, high, _, _ in RECORD_POWERS:
        if records_name == name:
            start_bits, end_bits = domain_bits(low, high)
            return bits_to_double(start_bits), bits_to_double(end_bits)
    raise KeyError(name)


def intervals():
    """(invc, largest |m invc - 1|) for the 32 intervals of m in [1, 2)."""
    count = 1 << INTERVAL_BITS
    result = []
    for i in range(count):
        lo = Fraction(count + i, count)
        hi = Fraction(count + i + 1, count) - Fraction(1, 2 ** 52)  # the last double
        invc = float(2 / (lo + Fraction(count + i + 1, count)))
        worst = max(abs(lo * Fraction(invc) - 1), abs(hi * Fraction(invc) - 1))
        result.append((invc, to_mpf(worst)))
    return result


def split(value):
    """The double nearest value, and the double nearest the rest relative to it."""
    high = float(value)
    low = float((value - high) / high)
    return high, low, abs(value / high - 1 - low)


def analyse(y, degree, rho, rho_a, tl_max, tau_max, coefficients, square_low,
            slopes):
    """The proven error bound of the phase relative to hp, and the test bound
    it allows. Follows register_table_phase_avx512.h operation by operation
    (RegisterTablePhase::Approximate); every bound is relative to hp."""
    exact = binomials(y, degree + 2)
    c = [Value(abs(v)) for v in coefficients]  # c2 .. c_degree as stored
    a = Value(rho_a)  # exact
    pe = Value(U * (1 + rho))  # p + pe = m invc exactly, |m invc| <= 1 + rho
    yh = Value(y * rho_a * (1 + U))  # yh + ye = y a exactly
    ye = Value(U * y * rho_a)
    a2 = Value(rho_a ** 2 * (1 + U))  # a2 + a2e = a^2 exactly
    a2e = Value(U * rho_a ** 2)

    # c2 + c3 a + ... by Horner's scheme, fused, from the last coefficient.
    horner = c[-1]
    for k in range(len(c) - 2, -1, -1):
        horner = fma(horner, a, c[k])
    slope = fma(fma(a, Value(abs(slopes[1])), Value(abs(slopes[0]))), a, Value(y))
    tables_low = add(Value(tl_max[0]), Value(tl_max[1]))  # il + el

    low = fma(pe, slope, ye)
    low = fma(a2, Value(abs(square_low)), low)
    low = fma(a2e, horner, low)
    series = fma(a2, horner, low)  # a^2 (c2 + c3 a + ...) + low

    # hp + hl = ih eh exactly; tables = hl + hp (il + el), absolute.
    hl = Value(U)
    tables = fma(Value(1), tables_low, hl)
    w = add(yh, series)
    a_bound = yh.most() * (1 + U)  # A + Ae = hp yh exactly
    a_err = Value(U * yh.most())
    s_bound = (1 + a_bound) * (1 + U)  # s + se = hp + A exactly
    s_err = Value(U * s_bound)
    lo = fma(Value(1), series, add(add(s_err, a_err), fma(tables, w, tables)))

    # What the ideal evaluation misses of (1 + a + pe)^y: the coefficients'
    # rounding (c2 as c2 + square_low), the terms after a^degree, the
    # derivative's terms from a^3 on and its coefficients' rounding, pe's
    # second order, and c2's low part times a2, which stands for a^2.
    rounding = abs(mpmath.mpf(coefficients[0]) + square_low - exact[2]) * rho_a ** 2
    rounding += sum(abs(mpmath.mpf(v) - exact[k + 2]) * rho_a ** (k + 2)
                    for k, v in enumerate(coefficients) if k > 0)
    tail = abs(exact[degree + 1]) * rho_a ** (degree + 1) / (1 - rho_a)
    derivative = (abs(slopes[0] - 2 * exact[2]) * rho_a + abs(slopes[1] - 3 * exact[3]) * rho_a ** 2
                  + 4 * abs(exact[4]) * rho_a ** 3 / (1 - rho_a))
    xi_low, xi_high = 1 - rho_a - 2 * U, 1 + rho_a + 2 * U
    curvature = abs(y * (y - 1)) * max(xi_low ** (y - 2), xi_high ** (y - 2))
    rest = abs(square_low) * a2e.ideal
    approximation = (rounding + tail + pe.ideal * derivative + pe.ideal ** 2 / 2 * curvature
                     + rest)
    # The tables: ih eh (1 + il + tau_i)(1 + el + tau_e) = hp + tables* + zeta.
    tables_miss = (U * tables_low.ideal + (1 + U) * (tl_max[0] * tl_max[1] +
                   tau_max[0] * (1 + tl_max[1]) + tau_max[1] * (1 + tl_max[0]) +
                   tau_max[0] * tau_max[1]))
    power_most = (1 + rho) ** y
    total = (lo.error + (1 + tables.most()) * approximation + tables_miss * power_most) * SAFETY

    # The test as in the record phase (record_phase_isa.h,
    # docs/powers-error-analysis.md).
    analysis = {"total": total, "s_least": (1 - a_bound) * (1 - U), "lo": lo.most()}
    exponent = test_bound([analysis])
    allowed = tolerated(analysis, exponent)
    # An accepted lane's exact power lies at least hp (allowed - total) from a
    # midpoint: every phase more accurate than that rounds it alike.
    margin = (allowed - total) / power_most
    assert margin > mpmath.mpf(2) ** -100
    return {
        "total": total, "evaluation": lo.error, "approximation": approximation,
        "tail": tail, "rounding": rounding, "allowed": allowed, "margin": margin,
        "test_exponent": exponent, "series": series.most(), "lo": lo.most(),
    }


def member_table(name, values, comment):
    return ("  // %(comment)s\n"
            "  alignas(64) static constexpr double %(name)s[%(count)d] = {\n%(values)s};\n" % {
                "comment": comment, "name": name, "count": len(values),
                "values": coefficient_lines(values, 4)})


def main():
    folder = sys.argv[1]
    out = io.StringIO()
    out.write(HEADER_START)
    cells = intervals()
    rho = max(worst for _, worst in cells)
    for name, written, exponent_low, exponent_entries, degree in POWERS:
        y_double = float(written)
        y = mpmath.mpf(y_double)
        invc = [c for c, _ in cells]
        highs, lows = [], []
        tl_i, tau_i = mpmath.mpf(0), mpmath.mpf(0)
        for c in invc:
            high, low, tau = split(mpmath.power(mpmath.mpf(c), -y))
            highs.append(high)
            lows.append(low)
            tl_i, tau_i = max(tl_i, abs(mpmath.mpf(low))), max(tau_i, tau)
        # Entry (e + 1023) mod length holds 2^(y e), e from exponent_low on.
        exp_highs, exp_lows = [0.0] * exponent_entries, [0.0] * exponent_entries
        tl_e, tau_e = mpmath.mpf(0), mpmath.mpf(0)
        for e in range(exponent_low, exponent_low + exponent_entries):
            high, low, tau = split(mpmath.power(2, y * e))
            exp_highs[(e + 1023) % exponent_entries] = high
            exp_lows[(e + 1023) % exponent_entries] = low
            tl_e, tau_e = max(tl_e, abs(mpmath.mpf(low))), max(tau_e, tau)

        records_start, records_end = records_domain(name)
        start = max(records_start, 2.0 ** exponent_low)
        end = min(records_end, 2.0 ** (exponent_low + exponent_entries))
        assert start < end

        exact = binomials(y, max(degree + 2, 5))
        coefficients = [float(v) for v in exact[2:degree + 1]]
        square_low = float(exact[2] - mpmath.mpf(coefficients[0]))
        slopes = [2 * coefficients[0], float(3 * exact[3])]
        # |a| <= |m invc - 1| + U |m invc|.
        rho_a = rho + U * (1 + rho)
        result = analyse(y, degree, rho, rho_a, (tl_i, tl_e), (tau_i, tau_e),
                         coefficients, mpmath.mpf(square_low),
                         [mpmath.mpf(v) for v in slopes])
        out.write(HEADER_POWER % {
            "name": name, "written": written, "exponent": y_double.hex(),
            "start": start, "end": end, "start_hex": start.hex(), "end_hex": end.hex(),
            "exponent_low": exponent_low, "exponent_high": exponent_low + exponent_entries - 1,
            "exponent_entries": exponent_entries, "rho": float(rho), "degree": degree,
            "total": log2(result["total"]), "evaluation": log2(result["evaluation"]),
            "approximation": log2(result["approximation"]), "tail": log2(result["tail"]),
            "rounding": log2(result["rounding"]), "allowed": log2(result["allowed"]),
            "test_exponent": result["test_exponent"], "margin": log2(result["margin"]),
            "tl_i": log2(tl_i), "tl_e": log2(tl_e), "tau": log2(max(tau_i, tau_e)),
            "series_count": len(coefficients), "series": coefficient_lines(coefficients, 3),
            "square_low": square_low.hex(), "slope1": slopes[0].hex(), "slope2": slopes[1].hex(),
        })
        out.write(member_table("kInvC", invc, "invc of interval i of m (m's fraction bits 47 .. 51)"))
        out.write(member_table("kHigh", highs, "invc^-y = kHigh (1 + kLow)"))
        out.write(member_table("kLow", lows, "the relative low parts"))
        out.write(member_table("kExponentHigh", exp_highs,
                               "2^(y e) = kExponentHigh (1 + kExponentLow) at (e + 1023) mod %d"
                               % exponent_entries))
        out.write(member_table("kExponentLow", exp_lows, "the relative low parts"))
        out.write("};\n")
        sys.stderr.write(
            "%(name)s: total 2^%(total).2f (evaluation 2^%(evaluation).2f, approximation "
            "2^%(approximation).2f), test 2^-%(test)d, |series| < 2^%(series).2f, "
            "margin 2^%(margin).2f\n" % {
                "name": name, "total": log2(result["total"]),
                "evaluation": log2(result["evaluation"]),
                "approximation": log2(result["approximation"]), "test": result["test_exponent"],
                "series": log2(result["series"]), "margin": log2(result["margin"])})
    out.write(HEADER_END)
    write_generated(folder, "register_tables.h", out.getvalue(), GENERATOR)


if __name__ == "__main__":
    main()
