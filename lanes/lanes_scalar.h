// One double per "vector": the lane type of the scalar path, for any x86-64
// CPU and for 64-bit Arm. It performs exactly the IEEE operations of the
// vector lane types, so every algorithm written over lanes gives the same
// bits on every path. On x86-64 exact products use Dekker's splitting instead
// of a fused multiply-add, so that the scalar path needs neither FMA hardware
// nor a library call; every 64-bit Arm CPU has the fused instruction, which
// computes the product's error directly. The exact error of a product is
// unique, so both give the same bits.
//
// Everything is in an unnamed namespace: each translation unit gets its own
// copy, so the linker can never swap in a copy compiled for another ISA.
#ifndef LANES_LANES_SCALAR_H
#define LANES_LANES_SCALAR_H

#include <stdint.h>

#include "lanes/lanes_shift.h"

namespace lanes_scalar {
namespace {

struct Doubles { double v; };
struct Bits { uint64_t v; };
struct Mask { bool v; };

// The lane type as a whole: its width and the operations that take no
// lane argument (so that algorithms can name them through the type).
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

// hi + lo == a * b exactly, hi the rounded product (a, b far from overflow
// and underflow).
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

// a * b - c, for operands whose exact result is a double and with a * b in
// [c/2, 2c]: the exact product less c (exact by Sterbenz's lemma) plus the
// product's error, the same bits as one fused operation.
inline Doubles MultiplySubtractExact(Doubles a, Doubles b, Doubles c) {
  Doubles p, e;
  TwoProduct(a, b, &p, &e);
  return Doubles{(p.v - c.v) + e.v};
}

// The x86 min/max rule: the second operand when either is NaN.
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

// Integer lanes are unsigned 64-bit: wrap-around arithmetic, logical shifts.
inline Bits operator+(Bits a, Bits b) { return Bits{a.v + b.v}; }
inline Bits operator-(Bits a, Bits b) { return Bits{a.v - b.v}; }
inline Bits operator&(Bits a, Bits b) { return Bits{a.v & b.v}; }
inline Bits operator|(Bits a, Bits b) { return Bits{a.v | b.v}; }
inline Mask operator<(Bits a, Bits b) { return Mask{a.v < b.v}; }
template <int kShift>
inline Bits ShiftRight(Bits a, lanes::ShiftCount<kShift>) { return Bits{a.v >> kShift}; }
template <int kShift>
inline Bits ShiftLeft(Bits a, lanes::ShiftCount<kShift>) { return Bits{a.v << kShift}; }

// table[index] for an index below the table's size.
inline Doubles Gather(const double* table, Bits index) { return Doubles{table[index.v]}; }

// A table of (high, low) pairs: entry `index` is pairs[2 index], pairs[2 index + 1].
inline void GatherPair(const double* pairs, Bits index, Doubles* hi, Doubles* lo) {
  *hi = Doubles{pairs[2 * index.v]};
  *lo = Doubles{pairs[2 * index.v + 1]};
}

// A table of records of four doubles: the first three of record `index`.
inline void GatherRecord(const double* records, Bits index, Doubles* first, Doubles* second,
                         Doubles* third) {
  const double* record = records + 4 * index.v;
  *first = Doubles{record[0]};
  *second = Doubles{record[1]};
  *third = Doubles{record[2]};
}

}  // namespace
}  // namespace lanes_scalar

#endif  // LANES_LANES_SCALAR_H
