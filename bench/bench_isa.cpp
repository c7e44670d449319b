// The benchmark's code for one instruction set (lanes/isa_lanes.h).
#include "bench/bench_paths.h"
#include "lanes/isa_lanes.h"

namespace bench_paths {

template <cpu_path::Path kPath>
void DivideAllOnPath(const double* in, double* out, int64_t n) {
  using L = typename lanes::IsaOf<kPath>::Lanes;
  const typename L::D divisor = L::Splat(12.92);
  for (int64_t i = 0; i < n; i += L::kWidth) L::Store(out + i, L::Load(in + i) / divisor);
}

template void DivideAllOnPath<lanes::kIsaPath>(const double* in, double* out, int64_t n);

}  // namespace bench_paths
