// The lane types' operations (lanes/lanes.h) as the contract's test drives
// them: each path's row, defined by lane_contract_isa.cpp compiled for that
// path, applies one operation of its lane type, or of three registers of it
// (lanes_triple.h), to arrays of operands and stores the results, which
// lane_contract_test.cpp holds against the scalar path's and the rules.
#ifndef LANES_TESTS_LANE_CONTRACT_H
#define LANES_TESTS_LANE_CONTRACT_H

#include <stdint.h>

#include "cpu/cpu_path.h"

namespace lane_contract {

// Each operation reads registers of the operands a, b, c (integer operands
// and indexes are the bits of a and b) and writes a register of results
// where they were: a mask m as Select(m, 1, 0), a bool in every lane.
enum class Operation {
  kSplat,      // every lane of register j is a[j]: n registers
  kSplatBits,  // the same through SplatBits(bits of a[j])
  kLoadStore,  // AsDoubles(AsBits(a)), loaded and stored
  kAdd,
  kSubtract,
  kMultiply,
  kDivide,
  kTwoProductHigh,
  kTwoProductLow,
  kMultiplyAdd,            // a * b + c, where the lane type has it
  kMultiplySubtractExact,  // a * b - c
  kMin,
  kMax,
  kLess,
  kLessEqual,
  kGreater,
  kGreaterEqual,
  kEqual,
  kAnd,     // (a <= b) & (a >= b)
  kOr,      // (a < b) | (a > b)
  kAny,     // Any(c < 0)
  kAll,     // All(c < 0)
  kSelect,  // Select(c < 0, a, b)
  kBitsAdd,
  kBitsSubtract,
  kBitsAnd,
  kBitsOr,
  kBitsLess,
  kShiftRight1,
  kShiftRight52,
  kShiftRight63,
  kShiftLeft1,
  kShiftLeft52,
  kShiftLeft63,
  kGather,              // table[a]
  kGatherPairHigh,      // pairs[2 a]
  kGatherPairLow,       // pairs[2 a + 1]
  kGatherRecordFirst,   // records[kRecordDoubles a]
  kGatherRecordSecond,  // records[kRecordDoubles a + 1]
  kGatherRecordThird,   // records[kRecordDoubles a + 2]
};

// n lanes of each operand (n a multiple of the registers' width) and the
// tables of the gathers.
struct Operands {
  const double* a;
  const double* b;
  const double* c;
  int64_t n;
  const double* table;
  const double* pairs;
  const double* records;
};

// Applies `operation` to every register of the operands, writing n results
// (n registers of results for kSplat and kSplatBits); false, writing
// nothing, for an operation the lane type does not have.
using ApplyFunction = bool (*)(Operation operation, const Operands& in, double* out);
// Store(out, LoadFirst(p, count)).
using LoadFirstFunction = void (*)(const double* p, int count, double* out);
// StoreFirst(p, Load(in), count).
using StoreFirstFunction = void (*)(const double* in, double* p, int count);
// The register PackOnePixel makes of three registers, each with one of
// `three` in every lane, and the three registers UnpackOnePixel makes of it
// again, one after the other; false where a register packs no lone pixel.
using PackOnePixelFunction = bool (*)(const double three[3], double* packed, double* unpacked);

struct LaneContractPath {
  cpu_path::Path path;
  const char* name;            // the instruction set's name in the list
  int width;                   // the lane type's kWidth
  ApplyFunction apply;         // the lane type
  ApplyFunction apply_triple;  // three registers of it (3 width lanes)
  LoadFirstFunction load_first;
  StoreFirstFunction store_first;
  PackOnePixelFunction pack_one_pixel;
};

// One path's row, defined where lane_contract_isa.cpp is compiled for it.
template <cpu_path::Path kPath>
struct LaneContractRow {
  static const LaneContractPath row;
};

// Every path's row, indexed by cpu_path::Path; a row may only run on a CPU
// that has its path.
extern const cpu_path::PathTable<LaneContractPath> kLaneContractPaths;

inline const LaneContractPath& LaneContractPathOf(cpu_path::Path path) {
  return *kLaneContractPaths.rows[static_cast<int>(path)];
}

}  // namespace lane_contract

#endif  // LANES_TESTS_LANE_CONTRACT_H
