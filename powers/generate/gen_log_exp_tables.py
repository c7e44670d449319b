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
"""
import io
import sys
from fractions import Fraction

import mpmath

from tablegen import (LOG_OFFSET_BITS, bits_to_double, choose_invc, dd, hex_double,
                      write_generated, write_table)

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

    header = HEADER % {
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
