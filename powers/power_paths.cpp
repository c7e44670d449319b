/*
 * Collects every path's row into one compile-time table.
 */
#include "powers/power_paths.h"

namespace fixed_powers {

// External linkage comes from the header's extern declaration.
constexpr cpu_path::PathTable<PowerPath> kPowerPaths =
    cpu_path::TableOfRows<PowerPathRow, PowerPath>(cpu_path::AllPathIndexes{});

}  // namespace fixed_powers
