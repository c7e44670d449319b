// A compile-time shift count, passed as an argument so that the lane types'
// shift operations are found by argument-dependent lookup.
#ifndef LANES_LANES_SHIFT_H
#define LANES_LANES_SHIFT_H

namespace lanes {
template <int kBits>
struct ShiftCount {};
}  // namespace lanes

#endif  // LANES_LANES_SHIFT_H
