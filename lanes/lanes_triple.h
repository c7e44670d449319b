// Three registers of a lane type L used as one wider lane type: every
// operation of the contract (lanes/lanes.h) but the loads and stores, each
// L's operation on each register, so the bits are those of L (and of the
// scalar lane type); Any and All are over all three. The kernels pack the
// three channels of a pixel vector into one such value, so that the three
// independent power evaluations of a step run interleaved instead of one
// after the other: the powers are long chains of dependent operations, and
// the interleaving keeps the pipeline full.
#ifndef LANES_LANES_TRIPLE_H
#define LANES_LANES_TRIPLE_H

#include <stdint.h>

#include "lanes/lanes.h"

namespace lanes_triple {
namespace {

// Three named members, not an array: compilers keep arrays of vectors in
// memory, named members in registers.
template <class L>
struct Doubles {
  typename L::D a, b, c;
};
template <class L>
struct Bits {
  typename L::B a, b, c;
};
template <class L>
struct Mask {
  typename L::M a, b, c;
};

template <class L>
struct Lanes {
  using D = Doubles<L>;
  using B = Bits<L>;
  using M = Mask<L>;
  static constexpr int kWidth = L::kWidth * 3;
  static constexpr bool kHasMultiplyAdd = L::kHasMultiplyAdd;
  static D Splat(double x) { return D{L::Splat(x), L::Splat(x), L::Splat(x)}; }
  static B SplatBits(uint64_t x) { return B{L::SplatBits(x), L::SplatBits(x), L::SplatBits(x)}; }
};

#define LANES_TRIPLE_BINARY(Result, Arg, op)              \
  template <class L>                                      \
  inline Result<L> operator op(Arg<L> x, Arg<L> y) {      \
    return Result<L>{x.a op y.a, x.b op y.b, x.c op y.c}; \
  }
LANES_TRIPLE_BINARY(Doubles, Doubles, +)
LANES_TRIPLE_BINARY(Doubles, Doubles, -)
LANES_TRIPLE_BINARY(Doubles, Doubles, *)
LANES_TRIPLE_BINARY(Doubles, Doubles, /)
LANES_TRIPLE_BINARY(Mask, Doubles, <)
LANES_TRIPLE_BINARY(Mask, Doubles, <=)
LANES_TRIPLE_BINARY(Mask, Doubles, >)
LANES_TRIPLE_BINARY(Mask, Doubles, >=)
LANES_TRIPLE_BINARY(Mask, Doubles, ==)
LANES_TRIPLE_BINARY(Mask, Mask, &)
LANES_TRIPLE_BINARY(Mask, Mask, |)
LANES_TRIPLE_BINARY(Mask, Bits, <)
LANES_TRIPLE_BINARY(Bits, Bits, +)
LANES_TRIPLE_BINARY(Bits, Bits, -)
LANES_TRIPLE_BINARY(Bits, Bits, &)
LANES_TRIPLE_BINARY(Bits, Bits, |)
#undef LANES_TRIPLE_BINARY

template <class L>
inline void TwoProduct(Doubles<L> x, Doubles<L> y, Doubles<L>* hi, Doubles<L>* lo) {
  TwoProduct(x.a, y.a, &hi->a, &lo->a);
  TwoProduct(x.b, y.b, &hi->b, &lo->b);
  TwoProduct(x.c, y.c, &hi->c, &lo->c);
}

template <class L>
inline Doubles<L> MultiplySubtractExact(Doubles<L> x, Doubles<L> y, Doubles<L> z) {
  return Doubles<L>{MultiplySubtractExact(x.a, y.a, z.a), MultiplySubtractExact(x.b, y.b, z.b),
                    MultiplySubtractExact(x.c, y.c, z.c)};
}

template <class L>
inline Doubles<L> MultiplyAdd(Doubles<L> x, Doubles<L> y, Doubles<L> z) {
  return Doubles<L>{MultiplyAdd(x.a, y.a, z.a), MultiplyAdd(x.b, y.b, z.b),
                    MultiplyAdd(x.c, y.c, z.c)};
}

template <class L>
inline Doubles<L> Min(Doubles<L> x, Doubles<L> y) {
  return Doubles<L>{Min(x.a, y.a), Min(x.b, y.b), Min(x.c, y.c)};
}
template <class L>
inline Doubles<L> Max(Doubles<L> x, Doubles<L> y) {
  return Doubles<L>{Max(x.a, y.a), Max(x.b, y.b), Max(x.c, y.c)};
}

template <class L>
inline bool Any(Mask<L> m) {
  return Any(m.a | m.b | m.c);
}
template <class L>
inline bool All(Mask<L> m) {
  return All(m.a & m.b & m.c);
}

template <class L>
inline Doubles<L> Select(Mask<L> m, Doubles<L> yes, Doubles<L> no) {
  return Doubles<L>{Select(m.a, yes.a, no.a), Select(m.b, yes.b, no.b), Select(m.c, yes.c, no.c)};
}

template <class L>
inline Bits<L> AsBits(Doubles<L> x) {
  return Bits<L>{AsBits(x.a), AsBits(x.b), AsBits(x.c)};
}
template <class L>
inline Doubles<L> AsDoubles(Bits<L> x) {
  return Doubles<L>{AsDoubles(x.a), AsDoubles(x.b), AsDoubles(x.c)};
}

template <class L, int kShift>
inline Bits<L> ShiftRight(Bits<L> x, lanes::ShiftCount<kShift> count) {
  return Bits<L>{ShiftRight(x.a, count), ShiftRight(x.b, count), ShiftRight(x.c, count)};
}
template <class L, int kShift>
inline Bits<L> ShiftLeft(Bits<L> x, lanes::ShiftCount<kShift> count) {
  return Bits<L>{ShiftLeft(x.a, count), ShiftLeft(x.b, count), ShiftLeft(x.c, count)};
}

template <class L>
inline Doubles<L> Gather(const double* table, Bits<L> index) {
  return Doubles<L>{Gather(table, index.a), Gather(table, index.b), Gather(table, index.c)};
}

template <class L>
inline void GatherPair(const double* pairs, Bits<L> index, Doubles<L>* hi, Doubles<L>* lo) {
  GatherPair(pairs, index.a, &hi->a, &lo->a);
  GatherPair(pairs, index.b, &hi->b, &lo->b);
  GatherPair(pairs, index.c, &hi->c, &lo->c);
}

template <class L>
inline void GatherRecord(const double* records, Bits<L> index, Doubles<L>* first,
                         Doubles<L>* second, Doubles<L>* third) {
  GatherRecord(records, index.a, &first->a, &second->a, &third->a);
  GatherRecord(records, index.b, &first->b, &second->b, &third->b);
  GatherRecord(records, index.c, &first->c, &second->c, &third->c);
}

// The same lane type for one pixel: registers whose lanes all hold the same
// value, as a lone pixel's partial register does. The values and the
// operations are those of Lanes, so are the bits; only the powers differ in
// how they run (powers/power_route_isa.h): the three registers' one value each go
// through a power together, in one register instead of three.
template <class L>
struct OnePixelLanes : Lanes<L> {};

// A register holds a lone pixel's three values together when it has at
// least three lanes.
template <class L>
constexpr bool kPacksOnePixel = L::kWidth >= 3;

// One pixel's three values (lane 0 of each register) in the first three
// lanes of one register, the lanes past them repeating the third: selects
// on the lanes' numbers, in registers (a register loaded from lanes just
// stored one by one would wait for the stores).
template <class L>
inline typename L::D PackOnePixel(const Doubles<L>& x) {
  static_assert(L::kWidth >= 3 && L::kWidth <= 8, "three values to a register");
  alignas(64) static constexpr double kLaneNumbers[8] = {0, 1, 2, 3, 4, 5, 6, 7};
  const typename L::D lane = L::Load(kLaneNumbers);
  return Select(lane == L::Splat(0.0), x.a, Select(lane == L::Splat(1.0), x.b, x.c));
}

// The inverse of PackOnePixel: each of the three values in every lane of
// its register.
template <class L>
inline Doubles<L> UnpackOnePixel(typename L::D packed) {
  double v[L::kWidth];
  L::Store(v, packed);
  return Doubles<L>{L::Splat(v[0]), L::Splat(v[1]), L::Splat(v[2])};
}

}  // namespace
}  // namespace lanes_triple

#endif  // LANES_LANES_TRIPLE_H
