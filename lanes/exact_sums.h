// Exact sums over any lane type's doubles (the error-free transformations
// that double-double arithmetic is built from). The exact product,
// TwoProduct, belongs to each lane type (lanes/lanes.h).
#ifndef LANES_EXACT_SUMS_H
#define LANES_EXACT_SUMS_H

namespace lanes {
namespace {

// s + e == a + b exactly.
template <class D>
inline void TwoSum(D a, D b, D* s, D* e) {
  D sum = a + b;
  D b_part = sum - a;
  D a_part = sum - b_part;
  *e = (a - a_part) + (b - b_part);
  *s = sum;
}

// s + e == a + b exactly, when |a| >= |b| or a == 0.
template <class D>
inline void FastTwoSum(D a, D b, D* s, D* e) {
  D sum = a + b;
  *e = b - (sum - a);
  *s = sum;
}

}  // namespace
}  // namespace lanes

#endif  // LANES_EXACT_SUMS_H
