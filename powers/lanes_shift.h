// A compile-time shift count, passed as an argument so that the lane types'
// shift operations are found by argument-dependent lookup.
#ifndef POWERS_LANES_SHIFT_H
#define POWERS_LANES_SHIFT_H

namespace lanes {
template <int kBits>
struct ShiftCount {};
}  // namespace lanes

#endif  // POWERS_LANES_SHIFT_H
