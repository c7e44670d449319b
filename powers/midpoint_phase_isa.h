// The lanes of a register that a phase's rounding test leaves undecided,
// through the midpoint phase (midpoint_phase.h), one lane at a time:
// written once over a lane type L.
#ifndef POWERS_MIDPOINT_PHASE_ISA_H
#define POWERS_MIDPOINT_PHASE_ISA_H

#include "lanes/inlining.h"
#include "powers/midpoint_phase.h"

namespace fixed_powers {
namespace {

// `result` with each lane of `wanted` outside `decided` replaced by x^y
// correctly rounded, from that lane's result as the candidate. A value that
// fills several lanes (a lone pixel's repeated in the spare lanes, a
// uniform image's in all) is decided once. Out of line: only the arguments
// whose power lies near a midpoint come here.
template <class L>
COLOUR_OUT_OF_LINE typename L::D RoundUndecidedLanes(typename L::D x, double y,
                                                     typename L::D result, typename L::M wanted,
                                                     typename L::M decided) {
  constexpr int kWidth = L::kWidth;
  double args[kWidth], results[kWidth], wanted_lanes[kWidth], decided_lanes[kWidth];
  L::Store(args, x);
  L::Store(results, result);
  L::Store(wanted_lanes, Select(wanted, L::Splat(1.0), L::Splat(0.0)));
  L::Store(decided_lanes, Select(decided, L::Splat(1.0), L::Splat(0.0)));
  for (int i = 0; i < kWidth; ++i) {
    if (wanted_lanes[i] == 0.0 || decided_lanes[i] != 0.0) continue;
    int same = 0;
    while (same < i &&
           !(wanted_lanes[same] != 0.0 && decided_lanes[same] == 0.0 && args[same] == args[i])) {
      ++same;
    }
    results[i] = same < i ? results[same] : RoundByMidpoints(args[i], y, results[i]);
  }
  return L::Load(results);
}

}  // namespace
}  // namespace fixed_powers

#endif  // POWERS_MIDPOINT_PHASE_ISA_H
