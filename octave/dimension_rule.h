// How both Octave builds hand Octave's dimensions, which are 64-bit, to the
// gateway's 32-bit interface (hostapi/host_api.h). A dimension beyond the
// 32-bit range cannot be handed on as it is, and a truncated one would
// describe a different array. It is listed as -1, which no host array has:
// the gateway's shape test still sees the array's own number of dimensions
// and, when the channel dimension is the one that does not fit, a channel
// count other than three, so a wrong shape gets the shape message; an array
// of the right shape is refused with messages::kDimensions when its result
// is created, after the gateway's own tests.
#ifndef OCTAVE_DIMENSION_RULE_H
#define OCTAVE_DIMENSION_RULE_H

#include <limits.h>
#include <stdint.h>

namespace dimension_rule {

// A dimension as the 32-bit dimension list gives it.
inline int Listed(int64_t dimension) { return dimension <= INT_MAX ? int(dimension) : -1; }

// True for a listed dimension that did not fit.
inline bool DidNotFit(int listed) { return listed < 0; }

}  // namespace dimension_rule

#endif  // OCTAVE_DIMENSION_RULE_H
