// Compiled with -mavx512f -mavx512dq (register_table_probe.h).
#include "powers/register_table_phase_avx512.h"
#include "powers/tests/register_table_probe.h"

namespace register_table_probe {
namespace {

// FastPhase takes a records type such as CompandRecords, which selects the RegisterTables
// specialisation to run.
template <class FastPhase>
void Run(const double* in, double* out, bool* accepted, int64_t n) {
  using One = lanes_avx512::Lanes;
  // No tail loop: with n = 12 the second pass would touch elements 8 to 15.
  for (int64_t i = 0; i < n; i += One::kWidth) {
    One::D result;
    const One::M mask =
        fixed_powers::RegisterTables<One, FastPhase>::Accepted(One::Load(in + i), &result);
    // Rejected lanes are stored too, so out[i] counts only where accepted[i] is true.
    One::Store(out + i, result);
    // Mask 0b101 marks elements i and i + 2.
    for (int lane = 0; lane < One::kWidth; ++lane) accepted[i + lane] = (mask.v >> lane) & 1;
  }
}

}  // namespace

void RunAvx512(fixed_powers::FixedPower power, const double* in, double* out, bool* accepted,
               int64_t n) {
  switch (power) {
    case fixed_powers::FixedPower::kLinearise:
      return Run<fixed_powers::LineariseRecords>(in, out, accepted, n);
    case fixed_powers::FixedPower::kCompand:
      return Run<fixed_powers::CompandRecords>(in, out, accepted, n);
    case fixed_powers::FixedPower::kEncode:
      return Run<fixed_powers::EncodeRecords>(in, out, accepted, n);
    // The cube has no register-table phase, so out and accepted stay unwritten.
    case fixed_powers::FixedPower::kDecompand: break;
  }
}

}  // namespace register_table_probe
