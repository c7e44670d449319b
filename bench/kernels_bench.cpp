// Our kernels on each path and the platform-pow reference kernels, on the
// same pixels, from 1 pixel to 16 Mpixel. Reports ns per pixel
// (the "ns_per_pixel" counter) for bench/peers.py.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench_pixels.h"
#include "cpu_path.h"
#include "fast_kernels.h"
#include "reference_kernels.h"

namespace {

constexpr int64_t kMaxPixels = int64_t(1) << 24;

enum class Variant { kReference, kScalar, kAvx2, kAvx512, kChosenPerCall };

template <bool kForward>
void Convert(Variant variant, const double* src, double* dst, int64_t n) {
  const int32_t h = static_cast<int32_t>(n);
  switch (variant) {
    case Variant::kReference:
      if (kForward) {
        reference_kernels::RuvelloReference(src, dst, h, 1);
      } else {
        reference_kernels::StrandolReference(src, dst, h, 1, false);
      }
      return;
    case Variant::kChosenPerCall:
      if (kForward) {
        fast_kernels::RuvelloFast(src, dst, h, 1);
      } else {
        fast_kernels::StrandolFast(src, dst, h, 1, false);
      }
      return;
    default: break;
  }
  const cpu_path::Path path = variant == Variant::kScalar ? cpu_path::Path::kScalar
                              : variant == Variant::kAvx2 ? cpu_path::Path::kAvx2
                                                          : cpu_path::Path::kAvx512;
  if (kForward) {
    fast_kernels::RuvelloOnPath(path, src, dst, n);
  } else {
    fast_kernels::StrandolOnPath(path, src, dst, n, false);
  }
}

template <bool kForward>
void BM_Kernel(benchmark::State& state, Variant variant) {
  if ((variant == Variant::kAvx2 && cpu_path::BestPathForThisCpu() < cpu_path::Path::kAvx2) ||
      (variant == Variant::kAvx512 && cpu_path::BestPathForThisCpu() < cpu_path::Path::kAvx512)) {
    state.SkipWithError("path not on this CPU");
    return;
  }
  const int64_t n = state.range(0);
  const bench_pixels::Images& images = bench_pixels::Shared(kMaxPixels);
  const std::vector<double> src =
      bench_pixels::Prefix(kForward ? images.srgb : images.lab, images.n, n);
  std::vector<double> dst(3 * n);
  for (auto _ : state) {
    Convert<kForward>(variant, src.data(), dst.data(), n);
    benchmark::DoNotOptimize(dst.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * n);
  state.counters["ns_per_pixel"] = benchmark::Counter(
      static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate |
                                  benchmark::Counter::kInvert);
}

void Sizes(benchmark::internal::Benchmark* b) {
  for (int64_t n = 1; n <= kMaxPixels; n *= 16) b->Arg(n);
  b->Unit(benchmark::kMicrosecond);
}

void BM_Ruvello(benchmark::State& state, Variant variant) { BM_Kernel<true>(state, variant); }
void BM_Strandol(benchmark::State& state, Variant variant) { BM_Kernel<false>(state, variant); }

BENCHMARK_CAPTURE(BM_Ruvello, reference, Variant::kReference)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_Ruvello, scalar, Variant::kScalar)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_Ruvello, avx2, Variant::kAvx2)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_Ruvello, avx512, Variant::kAvx512)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_Ruvello, chosen, Variant::kChosenPerCall)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_Strandol, reference, Variant::kReference)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_Strandol, scalar, Variant::kScalar)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_Strandol, avx2, Variant::kAvx2)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_Strandol, avx512, Variant::kAvx512)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_Strandol, chosen, Variant::kChosenPerCall)->Apply(Sizes);

// The cost of asking the CPU which path to take (CPUID and XGETBV; a
// virtual machine may trap CPUID).
void BM_AskTheCpu(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(cpu_path::BestPathForThisCpu());
}
BENCHMARK(BM_AskTheCpu);

}  // namespace

BENCHMARK_MAIN();
