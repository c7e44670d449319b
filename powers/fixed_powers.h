// The four fixed-exponent powers of the colour conversions, named after
// their role, each with the exact double exponent the conversions use:
//
//   PowLinearise(x) = x^2.4                 undoes the sRGB transfer function
//   PowCompand(t)   = t^0.3333333333333333  the CIE companding function (the
//                                           double nearest 1/3, not 1/3)
//   PowDecompand(s) = s^3                   undoes the companding
//   PowEncode(v)    = v^0.4166666666666667  the sRGB transfer function (the
//                                           double nearest 1/2.4)
//
// Contract, for every double argument:
//   - accuracy: the exact power of the argument with the exact double
//     exponent, rounded to nearest (subnormal results and overflow to +inf
//     included), correctly for every argument of the three non-integer
//     powers: each of their phases returns only results it proves, and the
//     last two, the triple-logarithm phase (within 2^-143 of a midpoint,
//     triple_log_phase_isa.h) and the midpoint phase (midpoint_phase.h),
//     decide every
//     argument whose power lies farther than 2^-2000 from a midpoint
//     between two doubles, relative to it. No double is known to come that
//     close (none can be exactly on one), but that none does is not proven:
//     it would take a search of every double. The cube is correctly
//     rounded too but where its exact value lies within 3 2^-106 of a
//     midpoint without being one: its double-double lies that close to the
//     cube (exact ties, whose double-double is exact, round to even), and
//     no rounding test guards it, which would cost its fast path; no such
//     argument is known. Checked against MPFR by
//     powers/oracle/pow_oracle.cpp and on the hard cases of every phase;
//   - special values as C's pow: +0 for +-0 (PowDecompand keeps the sign of
//     zero), +inf for +-inf (PowDecompand: -inf for -inf), NaN for NaN (the
//     input NaN, quieted) and for finite negative arguments of the three
//     non-integer powers; PowDecompand(-s) = -PowDecompand(s);
//   - bit identity: every path returns the same bits for the same argument.
//
// Each is written once over a lane type (lanes/): the cube in cube_isa.h,
// the three others in non_integer_powers_isa.h (phases named after their
// method: register tables on AVX-512, records, the double-double series,
// logarithm and exponential, triple logarithms, midpoints), compiled once per instruction set, and
// reached by one set of routes (power_route_isa.h). The same powers over arrays, along
// the same routes, one entry point per instruction set, are in the table of
// power_paths.h.
#ifndef POWERS_FIXED_POWERS_H
#define POWERS_FIXED_POWERS_H

#include <stdint.h>

// The kernels take the powers inline, in their register loops, and call out
// of line only for the rare registers with a lane the fast paths do not
// take (lanes/inlining.h); the arrays' loop takes the same routes
// (power_route_isa.h). The machine-code check of the conversion steps tells
// the powers' fused operations from the steps' by the source each
// instruction comes from (tests/form/check_unfused_steps.sh).

namespace fixed_powers {

enum class FixedPower {
  kLinearise,  // x^2.4
  kCompand,    // t^0.3333333333333333
  kDecompand,  // s^3
  kEncode,     // v^0.4166666666666667
};

}  // namespace fixed_powers

#endif  // POWERS_FIXED_POWERS_H
