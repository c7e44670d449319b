// The pixel loops of the fast kernels over a lane type L: whole vectors of
// pixels, then the rest one at a time with the scalar lane type (same bits).
// They read and write the planar images directly and keep nothing else.
//
// Every NaN result is stored as the one quiet NaN 0x7FF8000000000000: which
// NaN an operation with two NaN operands returns depends on the operand
// order the compiler picks, which may differ between the scalar and vector
// code; a fixed NaN keeps all paths bit-identical.
//
// Ruvello's range check keeps the pixel-order contract: a vector holding a
// pixel outside [0, 1] is redone pixel by pixel, so every pixel before the
// first bad one is written and none after it; the loop returns that pixel's
// index (n when there is none).
#ifndef KERNELS_KERNEL_LOOPS_H
#define KERNELS_KERNEL_LOOPS_H

#include <stdint.h>

#include "lanes_scalar.h"
#include "ruvello_steps.h"
#include "strandol_steps.h"

namespace fast_kernels {
namespace {

using OneLane = lanes_scalar::Lanes;

template <class L>
inline void StoreResult(double* p, typename L::D v) {
  L::Store(p, Select(v == v, v, AsDoubles(L::SplatBits(0x7FF8000000000000ull))));
}

// Pixels [begin, end) one at a time, checking each before converting it.
// Returns the index of the first pixel out of range, or end.
inline int64_t RuvelloPixelByPixel(const double* src, double* dst, int64_t n, int64_t begin,
                                   int64_t end) {
  using D = OneLane::D;
  for (int64_t i = begin; i < end; ++i) {
    const D R = OneLane::Load(src + i);
    const D G = OneLane::Load(src + n + i);
    const D B = OneLane::Load(src + 2 * n + i);
    if (Any(OutsideUnitRange<OneLane>(R) | OutsideUnitRange<OneLane>(G) |
            OutsideUnitRange<OneLane>(B))) {
      return i;
    }
    D Ls, as, bs;
    RuvelloPixels<OneLane>(R, G, B, &Ls, &as, &bs);
    StoreResult<OneLane>(dst + i, Ls);
    StoreResult<OneLane>(dst + n + i, as);
    StoreResult<OneLane>(dst + 2 * n + i, bs);
  }
  return end;
}

template <class L>
inline int64_t RuvelloLoop(const double* src, double* dst, int64_t n) {
  using D = typename L::D;
  int64_t i = 0;
  for (; i + L::kWidth <= n; i += L::kWidth) {
    const D R = L::Load(src + i);
    const D G = L::Load(src + n + i);
    const D B = L::Load(src + 2 * n + i);
    if (Any(OutsideUnitRange<L>(R) | OutsideUnitRange<L>(G) | OutsideUnitRange<L>(B))) {
      return RuvelloPixelByPixel(src, dst, n, i, i + L::kWidth);  // a pixel here is bad
    }
    D Ls, as, bs;
    RuvelloPixels<L>(R, G, B, &Ls, &as, &bs);
    StoreResult<L>(dst + i, Ls);
    StoreResult<L>(dst + n + i, as);
    StoreResult<L>(dst + 2 * n + i, bs);
  }
  return RuvelloPixelByPixel(src, dst, n, i, n);
}

template <class L, bool kLimitOutput>
inline void StrandolLoopOf(const double* src, double* dst, int64_t n, int64_t begin, int64_t end) {
  using D = typename L::D;
  for (int64_t i = begin; i + L::kWidth <= end; i += L::kWidth) {
    D R, G, B;
    StrandolPixels<L, kLimitOutput>(L::Load(src + i), L::Load(src + n + i),
                                    L::Load(src + 2 * n + i), &R, &G, &B);
    StoreResult<L>(dst + i, R);
    StoreResult<L>(dst + n + i, G);
    StoreResult<L>(dst + 2 * n + i, B);
  }
}

template <class L, bool kLimitOutput>
inline void StrandolLoop(const double* src, double* dst, int64_t n) {
  const int64_t whole = n - n % L::kWidth;
  StrandolLoopOf<L, kLimitOutput>(src, dst, n, 0, whole);
  StrandolLoopOf<OneLane, kLimitOutput>(src, dst, n, whole, n);
}

template <class L>
inline void StrandolLoop(const double* src, double* dst, int64_t n, bool limit_output) {
  if (limit_output) {
    StrandolLoop<L, true>(src, dst, n);
  } else {
    StrandolLoop<L, false>(src, dst, n);
  }
}

}  // namespace
}  // namespace fast_kernels

#endif  // KERNELS_KERNEL_LOOPS_H
