// Tables of the fast phase of the non-integer powers (generated, see
// fast_pow_tables.cpp): for each power, invc^-y * 2^(f/b) as a double-double
// at index i + 128 f, i the logarithm table's interval, f in [0, b); the
// high and the low part side by side, so that one load fetches both.
#ifndef POWERS_FAST_POW_TABLES_H
#define POWERS_FAST_POW_TABLES_H

namespace fixed_powers {

extern const double kFastPow2_4Table[2 * 128 * 5];
extern const double kFastPowOneThirdTable[2 * 128 * 3];
extern const double kFastPow5_12Table[2 * 128 * 12];

}  // namespace fixed_powers

#endif  // POWERS_FAST_POW_TABLES_H
