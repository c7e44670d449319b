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
//       every lane of one register of lane type L, whatever its arguments;
//       out of line: the rare case;
//   template <class L> using RegisterTablePhase = RegisterTables<L, ...>;
//       its register-table phase, in front of the fast path, where a lane
//       type has one (register_tables_isa.h).
//
// The routes, by the lane type of the call:
//   - one register: the register-table phase, else the fast path; a register with a
//     lane they do not take goes to Each, which starts again from x, so that
//     the inline path keeps neither masks nor partial results for it;
//   - three registers (the three channels of the kernels' steps): the
//     phases interleaved, operation by operation, since one power is a chain
//     of dependent operations whose latency would bound the time; when a
//     lane is not taken, each register goes to Each on its own (behind a
//     register-table phase, only the registers with such a lane);
//   - a lone pixel (lanes_triple::OnePixelLanes, three registers whose lanes
//     each hold one value): the three values in one register together, with
//     no register-table phase (its tables pay off only over many registers).
// A lane's result is the same by every route.
#ifndef POWERS_POWER_ROUTE_ISA_H
#define POWERS_POWER_ROUTE_ISA_H

#include "lanes/inlining.h"
#include "lanes/lanes_triple.h"
#include "powers/fixed_powers.h"
#include "powers/register_tables_isa.h"

namespace fixed_powers {
namespace {

template <class L, class P>
struct PowerRoute {
  using D = typename L::D;

  static COLOUR_INLINE D WithoutFront(D x) {
    D y;
    if (P::template Fast<L>(x, &y)) return y;
    return P::template Each<L>(x);
  }

  static COLOUR_INLINE D Of(D x) {
    using Tables = typename P::template RegisterTablePhase<L>;
    if constexpr (Tables::kExists) {
      D y;
      if (__builtin_expect(All(Tables::Accepted(x, &y)), 1)) return y;
      return P::template Each<L>(x);
    } else {
      return WithoutFront(x);
    }
  }
};

// The three registers' rare case, out of line; the results through memory.
template <class L, class P>
COLOUR_OUT_OF_LINE void EachOfThree(typename L::D a, typename L::D b, typename L::D c,
                                    typename L::D* a_out, typename L::D* b_out,
                                    typename L::D* c_out) {
  *a_out = P::template Each<L>(a);
  *b_out = P::template Each<L>(b);
  *c_out = P::template Each<L>(c);
}

// Behind a register-table phase, whose results are already stored: only the
// registers with a lane it did not accept.
template <class L, class P>
COLOUR_OUT_OF_LINE void EachRejectedOfThree(typename lanes_triple::Lanes<L>::M accepted,
                                            typename L::D a, typename L::D b, typename L::D c,
                                            typename L::D* a_out, typename L::D* b_out,
                                            typename L::D* c_out) {
  if (!All(accepted.a)) *a_out = P::template Each<L>(a);
  if (!All(accepted.b)) *b_out = P::template Each<L>(b);
  if (!All(accepted.c)) *c_out = P::template Each<L>(c);
}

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
      return Rejected(accepted, x, y);
    } else {
      if (P::template Fast<Three>(x, &y)) return y;
      return Rare(x);
    }
  }

  // The rare results in variables of their own: were the inline path's
  // result passed by address, it would have to live in memory.
  static D Rare(D x) {
    D y;
    EachOfThree<L, P>(x.a, x.b, x.c, &y.a, &y.b, &y.c);
    return y;
  }
  static D Rejected(typename Three::M accepted, D x, D front) {
    EachRejectedOfThree<L, P>(accepted, x.a, x.b, x.c, &front.a, &front.b, &front.c);
    return front;
  }
};

template <class L, class P>
struct PowerRoute<lanes_triple::OnePixelLanes<L>, P> {
  using D = typename lanes_triple::OnePixelLanes<L>::D;

  static COLOUR_INLINE D Of(D x) {
    return lanes_triple::UnpackOnePixel<L>(
        PowerRoute<L, P>::WithoutFront(lanes_triple::PackOnePixel<L>(x)));
  }
};

}  // namespace
}  // namespace fixed_powers

#endif  // POWERS_POWER_ROUTE_ISA_H
