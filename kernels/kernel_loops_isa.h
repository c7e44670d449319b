// The pixel loops of the fast kernels over a lane type L. Every pixel goes
// through L's registers: whole registers straight from the planar images,
// and a call's last, partial register (or a call smaller than a register)
// through L::LoadFirst and L::StoreFirst (masked loads and stores on
// AVX-512, a copy of a whole register elsewhere: lanes/), so that no load or
// store touches memory outside the arrays. They keep nothing between calls;
// within a call, Ruvello's loop keeps when to try the table of 8-bit
// components next (EightBitTries).
//
// Every NaN result is stored as the one quiet NaN 0x7FF8000000000000: which
// NaN an operation with two NaN operands returns depends on the operand
// order the compiler picks, which may differ between the scalar and vector
// code; a fixed NaN keeps all paths bit-identical.
//
// Ruvello's range check keeps the pixel-order contract: in a register
// holding a pixel outside [0, 1], only the pixels before the first bad one
// are converted (as a partial register), so every pixel before it is
// written and none after it; the loop returns that pixel's index (n when
// there is none).
#ifndef KERNELS_KERNEL_LOOPS_ISA_H
#define KERNELS_KERNEL_LOOPS_ISA_H

#include <stdint.h>

#include "kernels/eight_bit_lookup_isa.h"
#include "kernels/ruvello_steps_isa.h"
#include "kernels/strandol_steps_isa.h"
#include "lanes/inlining.h"

namespace fast_kernels {
namespace {

// One register's worth of pixels: three input planes and three output
// planes, each at its first pixel.
struct PixelPlanes {
  const double* in[3];
  double* out[3];
};

inline PixelPlanes PlanesAt(const double* src, double* dst, int64_t n, int64_t i) {
  return PixelPlanes{{src + i, src + n + i, src + 2 * n + i},
                     {dst + i, dst + n + i, dst + 2 * n + i}};
}

// How a register's pixels are read and written: all kWidth of them, or a
// call's first `count` ones (L::LoadFirst fills the other lanes with the
// last pixel, so that they take the same branches and need no extra power).
template <class L>
struct WholeRegister {
  typename L::D Load(const double* p) const { return L::Load(p); }
  void Store(double* p, typename L::D v) const { L::Store(p, v); }
};
template <class L>
struct FirstPixels {
  int count;  // 0 < count <= kWidth
  typename L::D Load(const double* p) const { return L::LoadFirst(p, count); }
  void Store(double* p, typename L::D v) const { L::StoreFirst(p, v, count); }
};

template <class L, class Access>
COLOUR_INLINE void StoreResult(const Access& access, double* p, typename L::D v) {
  access.Store(p, Select(v == v, v, AsDoubles(L::SplatBits(0x7FF8000000000000ull))));
}

template <class L, class Access>
COLOUR_INLINE void StoreResults(const Access& access, double* const out[3],
                                const typename lanes_triple::Lanes<L>::D& v) {
  StoreResult<L>(access, out[0], v.a);
  StoreResult<L>(access, out[1], v.b);
  StoreResult<L>(access, out[2], v.c);
}

// The first of pixels [begin, end) with a component outside [0, 1] (NaN and
// -0.0 are inside), or end.
inline int64_t FirstOutOfRange(const double* src, int64_t n, int64_t begin, int64_t end) {
  for (int64_t i = begin; i < end; ++i) {
    for (int channel = 0; channel < 3; ++channel) {
      const double c = src[channel * n + i];
      if (c < 0.0 || c > 1.0) return i;
    }
  }
  return end;
}

// Which registers of a call try the 8-bit table (eight_bit_table.h). A try
// costs a short chain of operations in front of the powers (and three
// gathers when every component is near a level), and on an image not read
// from 8-bit files every try fails: after a failure the next tries wait 1,
// 2, 4, ... registers, doubling with each failure in a row up to
// kLongestWait, so that such an image pays for one try in 257 registers.
// A success sets the next failure's wait back to one register, so that a
// stray pixel in an 8-bit image (an edited one, a NaN) costs little.
struct EightBitTries {
  static constexpr int kLongestWait = 256;
  int wait = 0;        // registers left before the next try
  int after_miss = 1;  // the wait the next failure sets

  bool Due() {
    if (wait == 0) return true;
    --wait;
    return false;
  }
  void Record(bool hit) {
    if (hit) {
      after_miss = 1;
      return;
    }
    wait = after_miss;
    if (after_miss < kLongestWait) after_miss *= 2;
  }
};

// The linearised components of one register of pixels, if all of them are
// in range; returns false, with nothing in *linear, if one is not. Three
// is the lane type of the three channels (ruvello_steps_isa.h). A register
// of 8-bit components takes its linearised values from the table, with the
// same bits, when tries says a try is due; with no tries (nullptr) it does
// not try.
template <class L, class Three = lanes_triple::Lanes<L>, class Access = WholeRegister<L>>
COLOUR_INLINE bool LineariseRegister(const PixelPlanes& p, EightBitTries* tries,
                                     typename Three::D* linear, const Access& access = Access{}) {
  using D = typename L::D;
  const D R = access.Load(p.in[0]);
  const D G = access.Load(p.in[1]);
  const D B = access.Load(p.in[2]);
  if (Any(OutsideUnitRange<L>(R) | OutsideUnitRange<L>(G) | OutsideUnitRange<L>(B))) {
    return false;
  }
  const typename Three::D c{R, G, B};
  if (tries != nullptr && tries->Due()) {
    const bool from_table = LinearisedFromEightBitTable<Three>(c, linear);
    tries->Record(from_table);
    if (from_table) return true;
  }
  *linear = LinearisedPixels<L, Three>(c);
  return true;
}

// The rest of the conversion of one register of pixels: L*, a*, b* from
// their linearised components, stored.
template <class L, class Three = lanes_triple::Lanes<L>, class Access = WholeRegister<L>>
COLOUR_INLINE void StoreLab(const PixelPlanes& p, const typename Three::D& linear,
                            const Access& access = Access{}) {
  typename L::D Ls, as, bs;
  RuvelloFromLinear<L, Three>(linear.a, linear.b, linear.c, &Ls, &as, &bs);
  StoreResults<L>(access, p.out, {Ls, as, bs});
}

// Converts one register of pixels if all of them are in range; returns
// false, writing nothing, if one is not.
template <class L, class Three = lanes_triple::Lanes<L>, class Access = WholeRegister<L>>
COLOUR_INLINE bool RuvelloRegister(const PixelPlanes& p, EightBitTries* tries,
                                   const Access& access = Access{}) {
  typename Three::D linear;
  if (!LineariseRegister<L, Three>(p, tries, &linear, access)) return false;
  StoreLab<L, Three>(p, linear, access);
  return true;
}

// Pixels [i, i + count), count <= kWidth, one register's worth at most:
// converts those before the first pixel out of range, if any, and returns
// its index (i + count when there is none). A lone pixel takes each power
// in one register, not three (lanes_triple::OnePixelLanes): a third of the
// powers' work. Out of line, for the reason StrandolTail is.
template <class L>
COLOUR_OUT_OF_LINE int64_t RuvelloUpToBadPixel(const double* src, double* dst, int64_t n, int64_t i,
                                               int64_t count, EightBitTries* tries) {
  const int64_t bad = FirstOutOfRange(src, n, i, i + count);
  if constexpr (lanes_triple::kPacksOnePixel<L>) {
    if (bad - i == 1) {
      // A lone pixel does not try the table: on a 1-pixel call a failed
      // try costs a noticeable share of the call
      // (docs/performance-history.md), and on an 8-bit pixel it would save
      // only one power, as the lone pixel's three channels share each
      // power's register.
      RuvelloRegister<L, lanes_triple::OnePixelLanes<L>>(PlanesAt(src, dst, n, i), nullptr,
                                                         FirstPixels<L>{1});
      return bad;
    }
  }
  if (bad > i) {
    RuvelloRegister<L>(PlanesAt(src, dst, n, i), tries, FirstPixels<L>{static_cast<int>(bad - i)});
  }
  return bad;
}

// Pixels [i, n) register by register: converts those before the first
// pixel out of range, if any, and returns its index (n when there is none).
template <class L>
COLOUR_INLINE int64_t RuvelloRegisters(const double* src, double* dst, int64_t n, int64_t i,
                                       EightBitTries* tries) {
  for (; i + L::kWidth <= n; i += L::kWidth) {
    if (!RuvelloRegister<L>(PlanesAt(src, dst, n, i), tries)) {
      return RuvelloUpToBadPixel<L>(src, dst, n, i, L::kWidth, tries);
    }
  }
  return i < n ? RuvelloUpToBadPixel<L>(src, dst, n, i, n - i, tries) : n;
}

// Ruvello's loop takes the registers of a block in two passes: first the
// linearisation of each, then the rest of each conversion. One register's
// conversion is a chain of dependent operations too long for the CPU to
// overlap with the next register's; a pass's registers are independent and
// their steps short, so that it does (docs/performance-history.md), on
// every lane type. A block holds 16 registers but no more than 64 pixels
// (8 registers on AVX-512): a block reads all its pixels before it writes
// the first (tests/robustness/large_array_test.cpp counts on 64), its
// linearised values stay on the stack (1.5 KB), and from four registers on
// a block's size makes no difference.
constexpr int kRuvelloBlockPixels = 64;
template <class L>
constexpr int kRuvelloBlockRegisters =
    kRuvelloBlockPixels / L::kWidth < 16 ? kRuvelloBlockPixels / L::kWidth : 16;

// Pixels [0, n), n of two registers at least: blocks of up to
// kRuvelloBlockRegisters while two registers remain, then the rest (or
// from the first register with a pixel out of range) register by register.
// Out of line, so that a call too short for a block pays nothing for one;
// at a 64-byte boundary, so that where its loop falls in the processor's
// 64-byte fetch blocks does not change with the code placed before it
// (which alone moved Ruvello's time by several hundredths).
template <class L>
COLOUR_OUT_OF_LINE __attribute__((aligned(64))) int64_t RuvelloBlocks(const double* src,
                                                                      double* dst, int64_t n) {
  typename lanes_triple::Lanes<L>::D linear[kRuvelloBlockRegisters<L>];
  EightBitTries tries;
  int64_t i = 0;
  while (i + 2 * L::kWidth <= n) {
    int count = 0;  // the block's registers linearised
    bool in_range = true;
    for (; count < kRuvelloBlockRegisters<L> && i + (count + 1) * L::kWidth <= n; ++count) {
      in_range = LineariseRegister<L>(PlanesAt(src, dst, n, i + count * L::kWidth), &tries,
                                      &linear[count]);
      if (!in_range) break;
    }
    for (int k = 0; k < count; ++k) {
      StoreLab<L>(PlanesAt(src, dst, n, i + k * L::kWidth), linear[k]);
    }
    i += count * L::kWidth;
    if (!in_range) break;
  }
  return RuvelloRegisters<L>(src, dst, n, i, &tries);
}

// Ruvello on lane type L: a path's kernel (kernels_isa.cpp puts it in the
// path's row).
template <class L>
int64_t Ruvello(const double* src, double* dst, int64_t n) {
  if (n >= 2 * L::kWidth) return RuvelloBlocks<L>(src, dst, n);
  EightBitTries tries;
  return RuvelloRegisters<L>(src, dst, n, 0, &tries);
}

template <class L, bool kLimitOutput, class Three = lanes_triple::Lanes<L>,
          class Access = WholeRegister<L>>
COLOUR_INLINE void StrandolRegister(const PixelPlanes& p, const Access& access = Access{}) {
  StoreResults<L>(access, p.out,
                  StrandolPixels<L, kLimitOutput, Three>(access.Load(p.in[0]), access.Load(p.in[1]),
                                                         access.Load(p.in[2])));
}

// Two registers' pixels, each step on both before the next: their powers'
// chains, independent, then lie side by side for the CPU to overlap, where
// one register's steps, each waiting for the one before, leave it idle
// (docs/performance-history.md), on every lane type. The second register
// may be a call's last pixels, fewer than a register.
template <class L, bool kLimitOutput, class SecondAccess = WholeRegister<L>>
COLOUR_INLINE void StrandolTwoRegisters(const PixelPlanes& p, const PixelPlanes& q,
                                        const SecondAccess& second_access = SecondAccess{}) {
  using Three = lanes_triple::Lanes<L>;
  const typename Three::D first =
      LinearRgbPixels<L>(L::Load(p.in[0]), L::Load(p.in[1]), L::Load(p.in[2]));
  const typename Three::D second = LinearRgbPixels<L>(
      second_access.Load(q.in[0]), second_access.Load(q.in[1]), second_access.Load(q.in[2]));
  StoreResults<L>(WholeRegister<L>{}, p.out, EncodedPixels<Three, kLimitOutput>(first));
  StoreResults<L>(second_access, q.out, EncodedPixels<Three, kLimitOutput>(second));
}

// A pair of registers of which the second holds a call's last pixels,
// fewer than a register: out of line, as StrandolTail.
template <class L, bool kLimitOutput>
COLOUR_OUT_OF_LINE void StrandolLastPair(const double* src, double* dst, int64_t n, int64_t i) {
  StrandolTwoRegisters<L, kLimitOutput>(PlanesAt(src, dst, n, i),
                                        PlanesAt(src, dst, n, i + L::kWidth),
                                        FirstPixels<L>{static_cast<int>(n - i - L::kWidth)});
}

// A call's last pixels, fewer than a register: out of line, so that the
// loop's function holds one copy of each conversion it runs (and of the
// powers inlined in them), and its stack frame only what they need. A lone
// pixel takes each power in one register, not three
// (lanes_triple::OnePixelLanes).
template <class L, bool kLimitOutput>
COLOUR_OUT_OF_LINE void StrandolTail(const double* src, double* dst, int64_t n, int64_t i) {
  if constexpr (lanes_triple::kPacksOnePixel<L>) {
    if (n - i == 1) {
      StrandolRegister<L, kLimitOutput, lanes_triple::OnePixelLanes<L>>(PlanesAt(src, dst, n, i),
                                                                        FirstPixels<L>{1});
      return;
    }
  }
  StrandolRegister<L, kLimitOutput>(PlanesAt(src, dst, n, i),
                                    FirstPixels<L>{static_cast<int>(n - i)});
}

// Pairs of registers, then what is left: a pair with a partial second
// register; or a whole register (in the loop's function: a call of one
// register pays no call for it) and then a lone pixel, which on the lane
// types that pack one takes a third of a register's work; or the tail.
template <class L, bool kLimitOutput>
inline void StrandolRegisters(const double* src, double* dst, int64_t n) {
  int64_t i = 0;
  for (; i + 2 * L::kWidth <= n; i += 2 * L::kWidth) {
    StrandolTwoRegisters<L, kLimitOutput>(PlanesAt(src, dst, n, i),
                                          PlanesAt(src, dst, n, i + L::kWidth));
  }
  constexpr int64_t kLonePixel = lanes_triple::kPacksOnePixel<L> ? 1 : 0;
  if (n - i > L::kWidth + kLonePixel) {
    StrandolLastPair<L, kLimitOutput>(src, dst, n, i);
    return;
  }
  if (n - i >= L::kWidth) {
    StrandolRegister<L, kLimitOutput>(PlanesAt(src, dst, n, i));
    i += L::kWidth;
  }
  if (i < n) StrandolTail<L, kLimitOutput>(src, dst, n, i);
}

// Strandol on lane type L: a path's kernel (kernels_isa.cpp puts it in the
// path's row).
template <class L>
void Strandol(const double* src, double* dst, int64_t n, bool limit_output) {
  if (limit_output) {
    StrandolRegisters<L, true>(src, dst, n);
  } else {
    StrandolRegisters<L, false>(src, dst, n);
  }
}

}  // namespace
}  // namespace fast_kernels

#endif  // KERNELS_KERNEL_LOOPS_ISA_H
