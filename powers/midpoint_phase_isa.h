// The lanes of a register that a phase's rounding test leaves undecided:
// the triple-logarithm phase (triple_log_phase_isa.h) for the register,
// then the midpoint phase (midpoint_phase.h) for the lanes it leaves, one
// lane at a time. Written once over a lane type L.
#ifndef POWERS_MIDPOINT_PHASE_ISA_H
#define POWERS_MIDPOINT_PHASE_ISA_H

#include "lanes/inlining.h"
#include "powers/midpoint_phase.h"
#include "powers/triple_log_phase_isa.h"

namespace fixed_powers {
namespace {

// `result` with each lane of `wanted` outside `decided` replaced by x^y
// correctly rounded, from that lane's result as the candidate (x positive
// there). In the midpoint phase a value that fills several lanes (a lone
// pixel's repeated in the spare lanes, a uniform image's in all) is decided
// once. Out of line: only the arguments whose power lies near a midpoint
// come here, and x^2.4's results near the ends of the range.
template <class L>
COLOUR_OUT_OF_LINE typename L::D RoundUndecidedLanes(typename L::D x, double y,
                                                     typename L::D result, typename L::M wanted,
                                                     typename L::M decided) {
  using D = typename L::D;
  constexpr int kWidth = L::kWidth;
  const D zero = L::Splat(0.0), one = L::Splat(1.0);
  const typename L::M open = Select(decided, zero, Select(wanted, one, zero)) == one;
  const typename L::M settled = DecideByLogarithms<L>(x, y, open, &result);
  const D left_lanes = Select(settled, zero, Select(open, one, zero));
  if (!Any(left_lanes == one)) return result;
  double args[kWidth], results[kWidth], left[kWidth];
  L::Store(args, x);
  L::Store(results, result);
  L::Store(left, left_lanes);
  for (int i = 0; i < kWidth; ++i) {
    if (left[i] == 0.0) continue;
    int same = 0;
    while (same < i && !(left[same] != 0.0 && args[same] == args[i])) ++same;
    results[i] = same < i ? results[same] : RoundByMidpoints(args[i], y, results[i]);
  }
  return L::Load(results);
}

}  // namespace
}  // namespace fixed_powers

#endif  // POWERS_MIDPOINT_PHASE_ISA_H
