// The hook through which a lane type puts a register-table phase in front
// of the record phase (record_phase_isa.h): RegisterTables<L, Records> for
// the power of the records `Records` (tables/record_tables.h) on lane type
// L. Where kExists is true, it offers
//
//   static M Accepted(D x, D* result)
//
// which returns the lanes whose *result it proves correctly rounded (so
// they hold the bits every path returns); the routes of power_route_isa.h
// give the others, register by register, to the power's own phases. Only
// the AVX-512 lane types have one (register_table_phase_avx512.h); every
// other lane type compiles exactly as without the hook.
#ifndef POWERS_REGISTER_TABLES_ISA_H
#define POWERS_REGISTER_TABLES_ISA_H

namespace fixed_powers {
namespace {

template <class L, class Records>
struct RegisterTables {
  static constexpr bool kExists = false;
};

// For a power with no register-table phase on any lane type (the cube).
struct NoRegisterTables {
  static constexpr bool kExists = false;
};

}  // namespace
}  // namespace fixed_powers

#endif  // POWERS_REGISTER_TABLES_ISA_H
