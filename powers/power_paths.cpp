#include "powers/power_paths.h"

namespace fixed_powers {
namespace {

// The rows are defined where the per-set units instantiate them
// explicitly; clang asks for a declaration of each instantiation here.
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wundefined-var-template"
#endif
template <int... kIndexes>
constexpr PowerPathTable TableOf(cpu_path::PathIndexes<kIndexes...>) {
  return PowerPathTable{{&PowerPathRow<static_cast<cpu_path::Path>(kIndexes)>::row...}};
}

#if defined(__clang__)
#pragma clang diagnostic pop
#endif
}  // namespace

// Constant data (addresses only): no initialiser runs when a plug-in loads.
constexpr PowerPathTable kPowerPaths = TableOf(cpu_path::AllPathIndexes{});

}  // namespace fixed_powers
