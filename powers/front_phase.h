// The hook through which a lane type puts a faster phase in front of the
// fast phases of fast_pow_isa.h: FrontPhase<L, Phase> for the fast phase
// `Phase` (fast_pow_tables.h) on lane type L. Where kExists is true, it
// offers
//
//   static M Accepted(D x, D* result)
//
// which returns the lanes whose *result it proves correctly rounded (so
// they hold the bits every path returns); the routes of power_route_isa.h
// give the others, register by register, to the power's own phases. Only
// the AVX-512 lane types have one (register_table_pow_avx512.h); every
// other lane type compiles exactly as without the hook.
#ifndef POWERS_FRONT_PHASE_H
#define POWERS_FRONT_PHASE_H

namespace fixed_powers {
namespace {

template <class L, class Phase>
struct FrontPhase {
  static constexpr bool kExists = false;
};

// For a power with no front phase on any lane type (the cube).
struct NoFrontPhase {
  static constexpr bool kExists = false;
};

}  // namespace
}  // namespace fixed_powers

#endif  // POWERS_FRONT_PHASE_H
