// The contract's operations for one instruction set: compiled once per entry
// of the list of instruction sets, with that set's flags (lanes/isa_lanes.h),
// this unit defines the set's row of the contract test (lane_contract.h).
#include <stdint.h>

#include "lanes/isa_lanes.h"
#include "lanes/lanes_triple.h"
#include "lanes/tests/lane_contract.h"

namespace lane_contract {
namespace {

// How the test moves registers of a lane type to and from memory: L's own
// loads and stores, or three of them for three registers used as one.
template <class L>
struct OneRegister {
  using Lanes = L;
  static constexpr int kWidth = L::kWidth;
  static typename L::D Load(const double* p) { return L::Load(p); }
  static void Store(double* p, typename L::D v) { L::Store(p, v); }
};

// Doubles p[0] to p[3 * width - 1] fill a, then b, then c, so lane k of the triple is element k of
// the operand arrays, as for a lone register: at width 4, b takes p[4] to p[7].
template <class L>
struct ThreeRegisters {
  using Lanes = lanes_triple::Lanes<L>;
  static constexpr int kWidth = Lanes::kWidth;
  static typename Lanes::D Load(const double* p) {
    return typename Lanes::D{L::Load(p), L::Load(p + L::kWidth), L::Load(p + 2 * L::kWidth)};
  }
  static void Store(double* p, typename Lanes::D v) {
    L::Store(p, v.a);
    L::Store(p + L::kWidth, v.b);
    L::Store(p + 2 * L::kWidth, v.c);
  }
};

// One body serves both shapes: the unqualified calls are resolved by argument-dependent lookup on
// D, B and M. in.n must be a multiple of R::kWidth, since the last step also loads and stores a
// whole register.
template <class R>
bool Apply(Operation operation, const Operands& in, double* out) {
  using L = typename R::Lanes;
  using D = typename L::D;
  using B = typename L::B;
  using M = typename L::M;
  // Leaves before the loop, which would otherwise store zeros as if they were results.
  if (operation == Operation::kMultiplyAdd && !L::kHasMultiplyAdd) return false;
  // Handled apart because each operand yields a whole register: with n = 24 and width 4, out
  // receives 96 doubles, operand j filling out[4 * j] to out[4 * j + 3].
  if (operation == Operation::kSplat || operation == Operation::kSplatBits) {
    for (int64_t j = 0; j < in.n; ++j) {
      uint64_t bits;
      __builtin_memcpy(&bits, &in.a[j], sizeof bits);
      R::Store(out + j * R::kWidth,
               operation == Operation::kSplat ? L::Splat(in.a[j]) : AsDoubles(L::SplatBits(bits)));
    }
    return true;
  }
  const D one = L::Splat(1.0);
  const D zero = L::Splat(0.0);
  // Turns a mask, however the lane type represents it, into 1.0 or 0.0 per lane, which can be
  // stored and compared as doubles.
  auto truth = [&](M m) { return Select(m, one, zero); };
  auto answer = [&](bool yes) { return L::Splat(yes ? 1.0 : 0.0); };
  for (int64_t i = 0; i < in.n; i += R::kWidth) {
    const D a = R::Load(in.a + i);
    const D b = R::Load(in.b + i);
    const D c = R::Load(in.c + i);
    // Reinterpreted, not converted: index 5 arrives as the double whose bits are 5, not as 5.0.
    const B x = AsBits(a);
    const B y = AsBits(b);
    D r = zero;
    // Takes the outputs an operation was not asked for; it is never read, so GatherRecord may be
    // given it twice.
    D unused;
    switch (operation) {
      // Already answered above the loop; named here so that the switch covers every enumerator.
      case Operation::kSplat:
      case Operation::kSplatBits: break;
      case Operation::kLoadStore: r = AsDoubles(AsBits(a)); break;
      case Operation::kAdd: r = a + b; break;
      case Operation::kSubtract: r = a - b; break;
      case Operation::kMultiply: r = a * b; break;
      case Operation::kDivide: r = a / b; break;
      case Operation::kTwoProductHigh: TwoProduct(a, b, &r, &unused); break;
      case Operation::kTwoProductLow: TwoProduct(a, b, &unused, &r); break;
      case Operation::kMultiplyAdd:
        // The call must be discarded at compile time, since a lane type without MultiplyAdd has no
        // such function to find.
        if constexpr (L::kHasMultiplyAdd) r = MultiplyAdd(a, b, c);
        break;
      case Operation::kMultiplySubtractExact: r = MultiplySubtractExact(a, b, c); break;
      case Operation::kMin: r = Min(a, b); break;
      case Operation::kMax: r = Max(a, b); break;
      case Operation::kLess: r = truth(a < b); break;
      case Operation::kLessEqual: r = truth(a <= b); break;
      case Operation::kGreater: r = truth(a > b); break;
      case Operation::kGreaterEqual: r = truth(a >= b); break;
      case Operation::kEqual: r = truth(a == b); break;
      case Operation::kAnd: r = truth((a <= b) & (a >= b)); break;
      case Operation::kOr: r = truth((a < b) | (a > b)); break;
      // NaNs and -0.0 compare false here, so only lanes of c strictly below zero count as true.
      case Operation::kAny: r = answer(Any(c < zero)); break;
      case Operation::kAll: r = answer(All(c < zero)); break;
      case Operation::kSelect: r = Select(c < zero, a, b); break;
      case Operation::kBitsAdd: r = AsDoubles(x + y); break;
      case Operation::kBitsSubtract: r = AsDoubles(x - y); break;
      case Operation::kBitsAnd: r = AsDoubles(x & y); break;
      case Operation::kBitsOr: r = AsDoubles(x | y); break;
      case Operation::kBitsLess: r = truth(x < y); break;
      case Operation::kShiftRight1: r = AsDoubles(ShiftRight(x, lanes::ShiftCount<1>{})); break;
      case Operation::kShiftRight52: r = AsDoubles(ShiftRight(x, lanes::ShiftCount<52>{})); break;
      case Operation::kShiftRight63: r = AsDoubles(ShiftRight(x, lanes::ShiftCount<63>{})); break;
      case Operation::kShiftLeft1: r = AsDoubles(ShiftLeft(x, lanes::ShiftCount<1>{})); break;
      case Operation::kShiftLeft52: r = AsDoubles(ShiftLeft(x, lanes::ShiftCount<52>{})); break;
      case Operation::kShiftLeft63: r = AsDoubles(ShiftLeft(x, lanes::ShiftCount<63>{})); break;
      // The index is not checked against the table's length; the caller's operands must stay
      // within it.
      case Operation::kGather: r = Gather(in.table, x); break;
      case Operation::kGatherPairHigh: GatherPair(in.pairs, x, &r, &unused); break;
      case Operation::kGatherPairLow: GatherPair(in.pairs, x, &unused, &r); break;
      case Operation::kGatherRecordFirst: GatherRecord(in.records, x, &r, &unused, &unused); break;
      case Operation::kGatherRecordSecond: GatherRecord(in.records, x, &unused, &r, &unused); break;
      case Operation::kGatherRecordThird: GatherRecord(in.records, x, &unused, &unused, &r); break;
    }
    R::Store(out + i, r);
  }
  return true;
}

// Reads only count doubles from p but writes a whole register to out, which needs room for kWidth
// doubles.
template <class L>
void LoadFirst(const double* p, int count, double* out) {
  L::Store(out, L::LoadFirst(p, count));
}

template <class L>
void StoreFirst(const double* in, double* p, int count) {
  L::StoreFirst(p, L::Load(in), count);
}

// packed needs room for kWidth doubles and unpacked for three times that: at width 8, three[1]
// comes back in unpacked[8] to unpacked[15].
template <class L>
bool PackOnePixel(const double three[3], double* packed, double* unpacked) {
  if constexpr (lanes_triple::kPacksOnePixel<L>) {
    const lanes_triple::Doubles<L> x{L::Splat(three[0]), L::Splat(three[1]), L::Splat(three[2])};
    const typename L::D register_of_three = lanes_triple::PackOnePixel<L>(x);
    L::Store(packed, register_of_three);
    ThreeRegisters<L>::Store(unpacked, lanes_triple::UnpackOnePixel<L>(register_of_three));
    return true;
  } else {
    // Neither array is written. The branch is chosen at compile time because
    // lanes_triple::PackOnePixel refuses to compile below three lanes.
    return false;
  }
}

}  // namespace

// The order must follow LaneContractPath's fields: apply and apply_triple share one type, so
// swapping them would still compile.
template <cpu_path::Path kPath>
const LaneContractPath LaneContractRow<kPath>::row = {
    kPath,
    lanes::IsaOf<kPath>::kName,
    lanes::IsaOf<kPath>::Lanes::kWidth,
    Apply<OneRegister<typename lanes::IsaOf<kPath>::Lanes>>,
    Apply<ThreeRegisters<typename lanes::IsaOf<kPath>::Lanes>>,
    LoadFirst<typename lanes::IsaOf<kPath>::Lanes>,
    StoreFirst<typename lanes::IsaOf<kPath>::Lanes>,
    PackOnePixel<typename lanes::IsaOf<kPath>::Lanes>};

// Emits this path's row here; the template's definition is visible in this unit alone, so other
// units can only link to it.
template struct LaneContractRow<lanes::kIsaPath>;

}  // namespace lane_contract
