#!/usr/bin/python3
"""Writes kernels/tables/eight_bit_table.cpp: the 256 components an 8-bit image
gives, c = k / 255.0 for k = 0 .. 255, each with its linearised value
(kernels/tables/eight_bit_table.h), so that Ruvello can take an 8-bit image's
linearised components from the table instead of three powers a pixel.

    gen_eight_bit_table.py OUTPUT_FOLDER

Run with Debian's /usr/bin/python3 (python3-mpmath). The linearised value
is what the kernels' linearisation step (kernels/ruvello_steps_isa.h) gives:
c / 12.92 for c up to 0.03928, else PowLinearise((c + 0.055) / 1.055), the
power correctly rounded. Python's floats are IEEE doubles rounded to
nearest, so k / 255.0, c / 12.92 and (c + 0.055) / 1.055 here are the
kernels' very operations; the power is taken in 300-bit arithmetic and
rounded once to a double, after a check that the exact power is not so near
a midpoint between two doubles that the 300-bit value could round the
other way.
"""
import math
import sys

import mpmath

from tablegen import write_generated  # importing it sets mpmath's 300 bits

GENERATOR = "powers/generate/gen_eight_bit_table.py"

LEVELS = 256
TRANSFER_THRESHOLD = 0.03928
LINEAR_DIVISOR = 12.92
TRANSFER_OFFSET = 0.055
TRANSFER_DIVISOR = 1.055
EXPONENT = 2.4


def correctly_rounded_power(x):
    exact = mpmath.power(mpmath.mpf(x), mpmath.mpf(EXPONENT))
    rounded = float(exact)
    # The double on the other side of the exact value, and the midpoint
    # between the two.
    other = math.nextafter(rounded, 0.0 if mpmath.mpf(rounded) > exact else 2.0)
    midpoint = (mpmath.mpf(rounded) + mpmath.mpf(other)) / 2
    if exact != mpmath.mpf(rounded) and abs(exact - midpoint) < exact * mpmath.mpf(2) ** -200:
        sys.exit("x^2.4 for x = %s lies too near a midpoint to round here" % x.hex())
    return rounded


def linearised(c):
    if c <= TRANSFER_THRESHOLD:
        return c / LINEAR_DIVISOR
    return correctly_rounded_power((c + TRANSFER_OFFSET) / TRANSFER_DIVISOR)


def main():
    folder = sys.argv[1]
    entries = "".join("    %s, %s,  // %d\n" % ((k / 255.0).hex(), linearised(k / 255.0).hex(), k)
                      for k in range(LEVELS))
    write_generated(folder, "eight_bit_table.cpp",
                    '#include "kernels/tables/eight_bit_table.h"\n\n'
                    "namespace fast_kernels {\n\n"
                    "// k / 255.0 and its linearised value, k = 0 .. 255.\n"
                    "alignas(64) const double kEightBitLinearised[2 * kEightBitLevels] = {\n"
                    + entries + "};\n\n"
                    "}  // namespace fast_kernels\n",
                    GENERATOR)


if __name__ == "__main__":
    main()
