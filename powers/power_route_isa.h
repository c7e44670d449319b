// How a register of arguments reaches a power's phases: written once for the
// four powers and every lane type. The kernels take it inline, and the
// arrays' loop (pow_array_isa.h) runs the same code, so that the powers'
// tests, oracle and benchmarks see what the kernels ship.
//
// A power is a type P with
//
//   template <class L> static bool Fast(D x, D* y);
//       inline: true, with *y, when its fast path (the record phase, the
//       cube's direct range) takes every lane of x; L
//       is a lane type or the three registers of one (lanes_triple::Lanes);
//   template <class L> static D Each(D x);
//   template <class L> static Three::D EachOfThree(Three::D x);
//       every lane of one register of lane type L, and of three
//       (Three = lanes_triple::Lanes<L>), whatever their arguments; out of
//       line: the rare case;
//   template <class L> using RegisterTablePhase = RegisterTables<L, ...>;
//       its register-table phase, in front of the fast path, where a lane
//       type has one: the hook below, which only the AVX-512 lane types
//       fill (register_table_phase_avx512.h); its
//         static M Accepted(D x, D* result)
//       returns the lanes whose *result it proves correctly rounded; a
//       power with one also has
//         template <class L> static D EachUntaken(D x, M taken, D y);
//         template <class L> static Three::D EachUntakenOfThree(...);
//       Each and EachOfThree for the lanes outside `taken`, whose results
//       y holds.
//
// The routes, by the lane type of the call:
//   - one register: the register-table phase, else the fast path; a register with a
//     lane they do not take goes to Each, which starts again from x, so that
//     the fast path keeps neither masks nor partial results for it (behind a
//     register-table phase, to EachUntaken with the lanes it took);
//   - three registers (the three channels of the kernels' steps): the
//     phases interleaved, operation by operation, since one power is a chain
//     of dependent operations whose latency would bound the time; when a
//     lane is not taken, the three go to EachOfThree together (behind a
//     register-table phase, to EachUntakenOfThree);
//   - a lone pixel (lanes_triple::OnePixelLanes, three registers whose lanes
//     each hold one value): the three values in one register together, with
//     no register-table phase (its tables pay off only over many registers).
// A lane's result is the same by every route.
#ifndef POWERS_POWER_ROUTE_ISA_H
#define POWERS_POWER_ROUTE_ISA_H

#include "lanes/inlining.h"
#include "lanes/lanes_triple.h"
#include "powers/fixed_powers.h"

namespace fixed_powers {
namespace {

// The register-table phase of the power of the records `Records` on lane
// type L, and the cube's on any lane type: none, but where a lane type
// specialises RegisterTables.
template <class L, class Records>
struct RegisterTables {
  static constexpr bool kExists = false;
};
struct NoRegisterTables {
  static constexpr bool kExists = false;
};

template <class L, class P>
struct PowerRoute {
  using D = typename L::D;

  static COLOUR_INLINE D WithoutRegisterTables(D x) {
    D y;
    if (P::template Fast<L>(x, &y)) return y;
    return P::template Each<L>(x);
  }

  static COLOUR_INLINE D Of(D x) {
    using Tables = typename P::template RegisterTablePhase<L>;
    if constexpr (Tables::kExists) {
      D y;
      const typename L::M accepted = Tables::Accepted(x, &y);
      if (__builtin_expect(All(accepted), 1)) return y;
      return P::template EachUntaken<L>(x, accepted, y);
    } else {
      return WithoutRegisterTables(x);
    }
  }
};

template <class L, class P>
struct PowerRoute<lanes_triple::Lanes<L>, P> {
  using Three = lanes_triple::Lanes<L>;
  using D = typename Three::D;

  static COLOUR_INLINE D Of(D x) {
    using Tables = typename P::template RegisterTablePhase<Three>;
    D y;
    if constexpr (Tables::kExists) {
      const typename Three::M accepted = Tables::Accepted(x, &y);
      if (__builtin_expect(All(accepted), 1)) return y;
      return P::template EachUntakenOfThree<L>(x, accepted, y);
    } else {
      if (P::template Fast<Three>(x, &y)) return y;
      return P::template EachOfThree<L>(x);
    }
  }
};

template <class L, class P>
struct PowerRoute<lanes_triple::OnePixelLanes<L>, P> {
  using D = typename lanes_triple::OnePixelLanes<L>::D;

  static COLOUR_INLINE D Of(D x) {
    return lanes_triple::UnpackOnePixel<L>(
        PowerRoute<L, P>::WithoutRegisterTables(lanes_triple::PackOnePixel<L>(x)));
  }
};

}  // namespace
}  // namespace fixed_powers

#endif  // POWERS_POWER_ROUTE_ISA_H
