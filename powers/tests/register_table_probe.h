// The AVX-512 register-table phases of the non-integer powers alone
// (register_table_phase_avx512.h), without the phases behind them, for the
// tests. Call only on a CPU with AVX-512 F and DQ.
#ifndef POWERS_TESTS_REGISTER_TABLE_PROBE_H
#define POWERS_TESTS_REGISTER_TABLE_PROBE_H

#include <stdint.h>

#include "powers/fixed_powers.h"

namespace register_table_probe {

// For i in [0, n), n a multiple of 8: accepted[i] whether the register-table phase
// of `power` (kLinearise, kCompand or kEncode) accepts in[i], and out[i]
// its result there.
void RunAvx512(fixed_powers::FixedPower power, const double* in, double* out, bool* accepted,
               int64_t n);

}  // namespace register_table_probe

#endif  // POWERS_TESTS_REGISTER_TABLE_PROBE_H
