// The arguments around which the powers' results change phase or the
// kernels change branch, for the tests that walk the doubles on each side:
// the kernels' thresholds, 1, the smallest normal double, the cube's
// overflow threshold, the largest double, 2^-400 and 2^400 (the ends of an
// earlier phase's range), and 2^-300 and 2^300 (the ends of the cube's
// direct range, where lanes of one register take different phases).
#ifndef TESTS_SUPPORT_POWER_EDGES_H
#define TESTS_SUPPORT_POWER_EDGES_H

namespace power_edges {

constexpr double kCentres[] = {1.0,
                               (0.03928 + 0.055) / 1.055,
                               0.00885645168,
                               0.20689303442296383,
                               0.0031308,
                               0x1p-1022,
                               5.643803094122362e102,
                               1.7976931348623157e308,
                               0x1p-400,
                               0x1p400,
                               0x1p-300,
                               0x1p300};

}  // namespace power_edges

#endif  // TESTS_SUPPORT_POWER_EDGES_H
