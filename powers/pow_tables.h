// Lookup tables of the fixed-exponent powers (generated, see pow_tables.cpp).
// Constant data only: they live in read-only storage and need no initialiser.
#ifndef POWERS_POW_TABLES_H
#define POWERS_POW_TABLES_H

namespace fixed_powers {

// log: for interval i of the reduced argument, a short reciprocal invc and
// -log(invc) as a double-double.
extern const double kLogInvC[128];
extern const double kLogNegLogInvCHi[128];
extern const double kLogNegLogInvCLo[128];

// exp: 2^(j/128) as a double-double.
extern const double kExp2Hi[128];
extern const double kExp2Lo[128];

}  // namespace fixed_powers

#endif  // POWERS_POW_TABLES_H
