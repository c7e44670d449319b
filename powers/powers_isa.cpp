// The fixed-exponent powers over arrays for one instruction set: compiled
// once per entry of the list of instruction sets, with that set's flags
// (lanes/isa_lanes.h), this unit defines the set's row of the powers' table
// of paths (power_paths.h).
#include "lanes/isa_lanes.h"
#include "powers/pow_array_isa.h"
#include "powers/power_paths.h"

namespace fixed_powers {

template <cpu_path::Path kPath>
void ApplyPowerOnPath(FixedPower power, const double* in, double* out, int64_t n) {
  ApplyPowerWith<typename lanes::IsaOf<kPath>::Lanes>(power, in, out, n);
}

template <cpu_path::Path kPath>
const PowerPath PowerPathRow<kPath>::row = {kPath, lanes::IsaOf<kPath>::kName,
                                            ApplyPowerOnPath<kPath>};

template struct PowerPathRow<lanes::kIsaPath>;

}  // namespace fixed_powers
