// LoadFirst and StoreFirst of the contract (lanes/lanes.h) through a copy of
// a whole register on the stack, for the lane types with no masked loads and
// stores: a call's last pixels, fewer than a register. The loops are of
// fixed length, which the compiler unrolls rather than making them calls of
// the C library's memcpy (the Windows deliverable links none).
#ifndef LANES_FIRST_LANES_H
#define LANES_FIRST_LANES_H

namespace lanes {
namespace {

template <class L>
inline typename L::D LoadFirstThroughCopy(const double* p, int count) {
  double lanes[L::kWidth];
  for (int lane = 0; lane < L::kWidth; ++lane) lanes[lane] = p[lane < count ? lane : count - 1];
  return L::Load(lanes);
}

template <class L>
inline void StoreFirstThroughCopy(double* p, typename L::D v, int count) {
  double lanes[L::kWidth];
  L::Store(lanes, v);
  for (int lane = 0; lane < L::kWidth; ++lane) {
    if (lane < count) p[lane] = lanes[lane];
  }
}

}  // namespace
}  // namespace lanes

#endif  // LANES_FIRST_LANES_H
