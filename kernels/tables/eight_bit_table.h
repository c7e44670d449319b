// Images read from 8-bit files hold only the 256 components k / 255.0,
// k = 0 .. 255. The table holds each with its linearised value, bit for bit
// what Ruvello's linearisation step gives (c / 12.92 up to 0.03928, else
// PowLinearise((c + 0.055) / 1.055)), so that a register of such pixels can
// take its linearised components from the table instead of three powers.
// The values are generated (powers/generate/gen_eight_bit_table.py writes
// eight_bit_table.cpp; a test regenerates it and compares): constant data,
// no initialiser runs when a plug-in loads.
#ifndef KERNELS_TABLES_EIGHT_BIT_TABLE_H
#define KERNELS_TABLES_EIGHT_BIT_TABLE_H

namespace fast_kernels {

constexpr int kEightBitLevels = 256;

// At 2k the component k / 255.0, at 2k + 1 its linearised value: a pair per
// level, so that a lane's two values are one load.
extern const double kEightBitLinearised[2 * kEightBitLevels];

}  // namespace fast_kernels

#endif  // KERNELS_TABLES_EIGHT_BIT_TABLE_H
