// One double per register: the lane type of the scalar path, for any x86-64
// CPU and for 64-bit Arm, and the reference of the lane types' contract
// (lanes/lanes.h): each operation is the plain C++ one on a double where
// there is one. On x86-64 exact products use Dekker's splitting instead of a
// fused multiply-add, so that the scalar path needs neither FMA hardware nor
// a library call; every 64-bit Arm CPU has the fused instruction, which
// computes the product's error directly.
#ifndef LANES_LANES_SCALAR_H
#define LANES_LANES_SCALAR_H

#include <stdint.h>

#include "lanes/lanes.h"

namespace lanes_scalar {
namespace {

struct Doubles {
  double v;
};
struct Bits {
  uint64_t v;
};
struct Mask {
  bool v;
};

struct Lanes {
  using D = Doubles;
  using B = Bits;
  using M = Mask;
  static constexpr int kWidth = 1;
  // No MultiplyAdd: x86-64's baseline has no fused multiply-add (and on
  // 64-bit Arm the scalar path keeps the same operations).
  static constexpr bool kHasMultiplyAdd = false;
  static Doubles Splat(double x) { return Doubles{x}; }
  static Bits SplatBits(uint64_t x) { return Bits{x}; }
  static Doubles Load(const double* p) { return Doubles{*p}; }
  static void Store(double* p, Doubles a) { *p = a.v; }
  // The first `count` lanes of a register (count is 1 here: a whole one).
  static Doubles LoadFirst(const double* p, int) { return Load(p); }
  static void StoreFirst(double* p, Doubles a, int) { Store(p, a); }
};

inline Doubles operator+(Doubles a, Doubles b) { return Doubles{a.v + b.v}; }
inline Doubles operator-(Doubles a, Doubles b) { return Doubles{a.v - b.v}; }
inline Doubles operator*(Doubles a, Doubles b) { return Doubles{a.v * b.v}; }
inline Doubles operator/(Doubles a, Doubles b) { return Doubles{a.v / b.v}; }

#if defined(__aarch64__)
inline void TwoProduct(Doubles a, Doubles b, Doubles* hi, Doubles* lo) {
  const double p = a.v * b.v;
  hi->v = p;
  lo->v = __builtin_fma(a.v, b.v, -p);  // one fnmsub: a * b - p, rounded once
}
#else
inline void TwoProduct(Doubles a, Doubles b, Doubles* hi, Doubles* lo) {
  const double split = 134217729.0;  // 2^27 + 1
  double p = a.v * b.v;
  double ca = split * a.v;
  double ah = ca - (ca - a.v);
  double al = a.v - ah;
  double cb = split * b.v;
  double bh = cb - (cb - b.v);
  double bl = b.v - bh;
  double e = (((ah * bh - p) + ah * bl) + al * bh) + al * bl;
  hi->v = p;
  lo->v = e;
}
#endif

// The rounded product less c (exact by Sterbenz's lemma) plus the
// product's error: the exact result, as one fused operation gives it.
inline Doubles MultiplySubtractExact(Doubles a, Doubles b, Doubles c) {
  Doubles p, e;
  TwoProduct(a, b, &p, &e);
  return Doubles{(p.v - c.v) + e.v};
}

// The x86 rule, which is this expression's (minsd, maxsd).
inline Doubles Min(Doubles a, Doubles b) { return Doubles{a.v < b.v ? a.v : b.v}; }
inline Doubles Max(Doubles a, Doubles b) { return Doubles{a.v > b.v ? a.v : b.v}; }

inline Mask operator<(Doubles a, Doubles b) { return Mask{a.v < b.v}; }
inline Mask operator<=(Doubles a, Doubles b) { return Mask{a.v <= b.v}; }
inline Mask operator>(Doubles a, Doubles b) { return Mask{a.v > b.v}; }
inline Mask operator>=(Doubles a, Doubles b) { return Mask{a.v >= b.v}; }
inline Mask operator==(Doubles a, Doubles b) { return Mask{a.v == b.v}; }
inline Mask operator&(Mask a, Mask b) { return Mask{a.v && b.v}; }
inline Mask operator|(Mask a, Mask b) { return Mask{a.v || b.v}; }
inline bool Any(Mask m) { return m.v; }
inline bool All(Mask m) { return m.v; }

inline Doubles Select(Mask m, Doubles yes, Doubles no) { return m.v ? yes : no; }

inline Bits AsBits(Doubles a) {
  Bits b;
  __builtin_memcpy(&b.v, &a.v, sizeof b.v);
  return b;
}
inline Doubles AsDoubles(Bits b) {
  Doubles a;
  __builtin_memcpy(&a.v, &b.v, sizeof a.v);
  return a;
}

inline Bits operator+(Bits a, Bits b) { return Bits{a.v + b.v}; }
inline Bits operator-(Bits a, Bits b) { return Bits{a.v - b.v}; }
inline Bits operator&(Bits a, Bits b) { return Bits{a.v & b.v}; }
inline Bits operator|(Bits a, Bits b) { return Bits{a.v | b.v}; }
inline Mask operator<(Bits a, Bits b) { return Mask{a.v < b.v}; }
template <int kShift>
inline Bits ShiftRight(Bits a, lanes::ShiftCount<kShift>) {
  return Bits{a.v >> kShift};
}
template <int kShift>
inline Bits ShiftLeft(Bits a, lanes::ShiftCount<kShift>) {
  return Bits{a.v << kShift};
}

inline Doubles Gather(const double* table, Bits index) { return Doubles{table[index.v]}; }

inline void GatherPair(const double* pairs, Bits index, Doubles* hi, Doubles* lo) {
  *hi = Doubles{pairs[2 * index.v]};
  *lo = Doubles{pairs[2 * index.v + 1]};
}

inline void GatherRecord(const double* records, Bits index, Doubles* first, Doubles* second,
                         Doubles* third) {
  const double* record = records + lanes::kRecordDoubles * index.v;
  *first = Doubles{record[0]};
  *second = Doubles{record[1]};
  *third = Doubles{record[2]};
}

}  // namespace
}  // namespace lanes_scalar

#endif  // LANES_LANES_SCALAR_H
