// The lane types' contract: what every lane type (lanes/lanes_<set>.h, one
// per entry of cmake/InstructionSets.cmake) provides, and the rule each of
// its operations keeps. An algorithm written once over a lane type L then
// gives the same bits on every path (cpu/cpu_path.h). The scalar lane type
// (lanes_scalar.h) is the reference; lanes/tests/ holds every lane type to
// it, bit for bit, and to the rules below.
//
// Each lane type is a struct Lanes in a namespace of its own,
// lanes_<set>, and everything in that namespace is in an unnamed namespace:
// each translation unit gets its own copy, so that the linker can never take
// a copy compiled for one instruction set where another unit, compiled for
// another set, instantiated the same template (every per-set unit names the
// same templates). The headers written over any lane type (exact_sums.h,
// first_lanes.h, lanes_triple.h, and powers/*_isa.h, kernels/*_isa.h) are
// in unnamed namespaces for the same reason.
//
// The environment is the conversions' (cpu/float_environment.h): rounding
// to nearest, subnormals kept (no flush-to-zero, no denormals-are-zero),
// every exception masked.
//
// Members of L:
//   D, B, M          registers of kWidth lanes: doubles, unsigned 64-bit
//                    integers, and truth values; small structs passed by
//                    value.
//   kWidth           the lanes of a register: 1, 2, 4 or 8 (IsLaneWidth).
//   kHasMultiplyAdd  whether MultiplyAdd exists (below).
//   Splat(x), SplatBits(x)
//                    x in every lane (a double; a uint64_t).
//   Load(p), Store(p, a)
//                    lanes [0, kWidth) from and to p[0 .. kWidth); p is
//                    aligned as a double, no more.
//   LoadFirst(p, count), StoreFirst(p, a, count), 0 < count <= kWidth
//                    a call's last elements, fewer than a register:
//                    LoadFirst puts p[0 .. count) in lanes [0, count) and
//                    p[count - 1], the last one loaded, in every lane from
//                    count on (so that those lanes take the branches of a
//                    real one and cost no extra work); StoreFirst writes
//                    lanes [0, count) to p[0 .. count). Neither reads nor
//                    writes anything outside p[0 .. count): an array may end
//                    at the end of its page, and nothing past count changes.
//
// Operations, lane by lane unless said otherwise, found by
// argument-dependent lookup:
//   D + D, D - D, D * D, D / D
//       IEEE double arithmetic, rounded once. A NaN operand gives a quiet
//       NaN: with one NaN operand, that NaN quieted (its sign and payload
//       kept); with two, one of them quieted, which one not promised (the
//       compiler may swap the operands of a commutative operation, and the
//       processors' rules differ: the kernels store one fixed NaN); an
//       invalid operation on other operands (0 / 0, inf - inf, 0 * inf) the
//       processor's default NaN.
//   TwoProduct(a, b, &hi, &lo)
//       hi = a * b rounded and lo = a * b - hi exactly, as one fused
//       operation rounds it (+0 when the product is exact), for a and b zero
//       or with |a|, |b| and |a * b| in [2^-968, 2^995] (so that neither the
//       product nor its error leaves the normal range). A fused operation
//       where the set has one, Dekker's splitting where it has not (the
//       scalar path on x86-64): the exact error is unique, so both give the
//       same bits.
//   MultiplyAdd(a, b, c)
//       a * b + c rounded once; only where kHasMultiplyAdd. An algorithm
//       that uses it has an order without it too, under
//       if constexpr (L::kHasMultiplyAdd), and proves its bound for both
//       (powers/non_integer_powers_isa.h).
//   MultiplySubtractExact(a, b, c)
//       a * b - c, for operands whose exact result is a double and with
//       a * b and c of one sign, |c| / 2 <= |a * b| <= 2 |c|: that exact
//       result, on every lane type (one fused operation, or TwoProduct and
//       Sterbenz's lemma).
//   Min(a, b), Max(a, b)
//       the x86 rule (minpd, maxpd), not IEEE minNum's or fmin's: a where
//       a < b (a > b for Max), else b. So b when either is NaN, its bits as
//       they are (a signalling NaN stays one), and b when the two are equal
//       (Min(+0, -0) is -0, Min(-0, +0) is +0).
//   D < D, D <= D, D > D, D >= D, D == D  (giving M)
//       IEEE's ordered comparisons: false where either is NaN; -0 == +0.
//   M & M, M | M
//       and, or.
//   Any(m), All(m)  (giving bool)
//       whether some lane, whether every lane, of the register is true.
//   Select(m, yes, no)
//       yes's lane where m is true, else no's, its bits as they are.
//   AsBits(D), AsDoubles(B)
//       the same 64 bits as the other type: no conversion.
//   B + B, B - B, B & B, B | B
//       integer operations modulo 2^64.
//   B < B  (giving M)
//       the unsigned order, for lanes below 2^63 only (AVX2 compares signed
//       integers, which agree with it there).
//   ShiftRight(b, ShiftCount<k>{}), ShiftLeft(b, ShiftCount<k>{}), 1 <= k <= 63
//       logical shifts.
//   Gather(table, index)
//       table[index] for each lane's index, below the table's size.
//   GatherPair(pairs, index, &hi, &lo)
//       a table of (high, low) pairs: pairs[2 index], pairs[2 index + 1].
//   GatherRecord(records, index, &first, &second, &third)
//       a table of records of kRecordDoubles doubles: record index's first
//       three, records[kRecordDoubles index + 0, 1, 2].
//   The gathers read nothing but the doubles they return (a table may end
//   at the end of its page); table, pairs and records are aligned as a
//   double at least.
//
// Three registers of a lane type are used as one (lanes_triple.h): the same
// operations on each register, Any and All over all three, and no loads or
// stores of their own.
//
// Each lane type is one path's (cpu/cpu_path.h), and runs only where
// path <= cpu_path::BestPathForThisCpu(): the paths are in order, a CPU that
// supports a path supporting every path before it, so a lane type may use
// the instructions of the paths before its own.
#ifndef LANES_LANES_H
#define LANES_LANES_H

namespace lanes {

// A lane type's widths: 1, 2, 4 or 8 lanes. The code written over lane
// types takes any width up to 8: lanes_triple.h packs a lone pixel's three
// values into one register of 3 to 8 lanes (numbering its lanes from a
// table of 8), AVX-512's masks are 8 bits, and the tests' calls are as long
// as three registers of 8 lanes and a tail.
constexpr bool IsLaneWidth(int width) {
  return width == 1 || width == 2 || width == 4 || width == 8;
}

// The records of a table read by GatherRecord: kRecordDoubles doubles each,
// of which it reads the first three; the fourth pads a record to 32 bytes,
// so that no record of a table aligned to 32 bytes crosses a cache line.
// The powers' fast tables are made of them (powers/tables/record_tables.h).
constexpr int kRecordDoubles = 4;
static_assert(kRecordDoubles >= 3, "GatherRecord reads three fields of a record");

// A compile-time shift count, passed as an argument so that the lane types'
// shift operations are found by argument-dependent lookup.
template <int kBits>
struct ShiftCount {
  static_assert(kBits >= 1 && kBits <= 63, "a shift of 1 to 63 bits");
};

}  // namespace lanes

#endif  // LANES_LANES_H
