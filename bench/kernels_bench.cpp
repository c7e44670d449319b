// Our kernels on each path and the platform-pow reference kernels, on the
// same pixels, from 1 pixel to 16 Mpixel. Reports ns per pixel
// (the "ns_per_pixel" counter) for bench/peers.py.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "bench/bench_paths.h"
#include "bench/bench_pixels.h"
#include "cpu/cpu_path.h"
#include "kernels/fast_kernels.h"
#include "kernels/kernel_entry.h"
#include "kernels/kernel_paths.h"
#include "kernels/reference/reference_kernels.h"
#include "powers/fixed_powers.h"
#include "tests/support/worst_images.h"

namespace {

constexpr int64_t kMaxPixels = int64_t(1) << 24;

using fast_kernels::KernelPath;

bool OnThisCpu(const KernelPath& path) { return path.path <= cpu_path::BestPathForThisCpu(); }

// Which pixels a kernel converts: the shared sRGB pixels, their L*a*b*
// values (in gamut, as every colour of an sRGB image is), or L*a*b* pixels
// drawn uniformly with L* in [0, 100] and a*, b* in [-100, 100], of which
// about 79% lie outside the sRGB gamut and 16% have a linear component above
// 1.41 (as L*a*b* from other sources, or edited, often do), or sRGB pixels
// as read from 8-bit files: every component k / 255 with k uniform in
// 0 .. 255 (Ruvello takes their linearised values from a table).
// The worst images (tests/support/worst_images.h): the sRGB pixels and
// their L*a*b* values with every 8th one NaN, sRGB pixels that take the double-double series, sRGB
// values that the log-exp phase leaves undecided in rows with every 8th
// one NaN, and a uniform image of an L*a*b* pixel that the log-exp phase
// leaves undecided.
enum class Pixels {
  kSrgb,
  kLab,
  kOutOfGamutLab,
  kEightBitSrgb,
  kNaN,
  kHugeLab,
  kEveryEighthNaN,
  kEveryEighthNaNLab,
  kSeriesSrgb,
  kLogExpSrgbWithNaN,
  kMidpointLab
};

std::vector<double> OutOfGamutLab(int64_t n) {
  std::vector<double> lab(3 * n);
  uint64_t state = 20261219;
  auto unit = [&state] {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<double>((z ^ (z >> 31)) >> 11) * 0x1p-53;
  };
  for (int64_t i = 0; i < n; ++i) {
    lab[i] = 100 * unit();
    lab[n + i] = 200 * unit() - 100;
    lab[2 * n + i] = 200 * unit() - 100;
  }
  return lab;
}

std::vector<double> EightBitSrgb(int64_t n) {
  std::vector<double> srgb(3 * n);
  uint64_t state = 20261220;
  for (double& c : srgb) {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    c = static_cast<double>((z ^ (z >> 31)) >> 56) / 255.0;
  }
  return srgb;
}

// L*a*b* values far outside any gamut: +-1e300 in every channel, each sign
// by turns, so that the cubes overflow and the encodings meet infinities and
// NaNs.
std::vector<double> HugeLab(int64_t n) {
  std::vector<double> lab(3 * n);
  for (int64_t i = 0; i < 3 * n; ++i) lab[i] = (i * 7 / 3) % 2 == 0 ? 1e300 : -1e300;
  return lab;
}

std::vector<double> SourcePixels(Pixels pixels, int64_t n) {
  if (pixels == Pixels::kOutOfGamutLab) return OutOfGamutLab(n);
  if (pixels == Pixels::kEightBitSrgb) return EightBitSrgb(n);
  if (pixels == Pixels::kNaN) return std::vector<double>(3 * n, __builtin_nan(""));
  if (pixels == Pixels::kHugeLab) return HugeLab(n);
  if (pixels == Pixels::kSeriesSrgb) return worst_images::SeriesSrgb(n);
  if (pixels == Pixels::kLogExpSrgbWithNaN) return worst_images::LogExpSrgbWithNaN(n);
  if (pixels == Pixels::kMidpointLab) return worst_images::MidpointLab(n);
  const bench_pixels::Images& images = bench_pixels::Shared(kMaxPixels);
  if (pixels == Pixels::kEveryEighthNaN) {
    return worst_images::EveryEighthPixelNaN(bench_pixels::Prefix(images.srgb, images.n, n), n);
  }
  if (pixels == Pixels::kEveryEighthNaNLab) {
    return worst_images::EveryEighthPixelNaN(bench_pixels::Prefix(images.lab, images.n, n), n);
  }
  return bench_pixels::Prefix(pixels == Pixels::kSrgb ? images.srgb : images.lab, images.n, n);
}

// One kernel over n pixels of a kind, ns per pixel.
template <class Convert>
void BM_Kernel(benchmark::State& state, Pixels pixels, Convert convert) {
  const int64_t n = state.range(0);
  const std::vector<double> src = SourcePixels(pixels, n);
  std::vector<double> dst(3 * n);
  for (auto _ : state) {
    convert(src.data(), dst.data(), n);
    benchmark::DoNotOptimize(dst.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * n);
  state.counters["ns_per_pixel"] =
      benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate |
                                                     benchmark::Counter::kInvert);
}

// The kernels of one path of the table.
void BM_RuvelloOnPath(benchmark::State& state, Pixels pixels, const KernelPath* path) {
  if (!OnThisCpu(*path)) return state.SkipWithError("path not on this CPU");
  BM_Kernel(state, pixels,
            [path](const double* src, double* dst, int64_t n) { path->ruvello(src, dst, n); });
}
void BM_StrandolOnPath(benchmark::State& state, Pixels pixels, const KernelPath* path) {
  if (!OnThisCpu(*path)) return state.SkipWithError("path not on this CPU");
  BM_Kernel(state, pixels, [path](const double* src, double* dst, int64_t n) {
    path->strandol(src, dst, n, false);
  });
}

// The reference kernels, and the fast kernels as the plug-ins call them
// (the path chosen per call).
void BM_RuvelloReference(benchmark::State& state, Pixels pixels) {
  BM_Kernel(state, pixels, [](const double* src, double* dst, int64_t n) {
    reference_kernels::RuvelloReference(src, dst, static_cast<int32_t>(n), 1);
  });
}
void BM_StrandolReference(benchmark::State& state, Pixels pixels) {
  BM_Kernel(state, pixels, [](const double* src, double* dst, int64_t n) {
    reference_kernels::StrandolReference(src, dst, static_cast<int32_t>(n), 1, false);
  });
}
void BM_RuvelloChosen(benchmark::State& state) {
  BM_Kernel(state, Pixels::kSrgb, [](const double* src, double* dst, int64_t n) {
    conversion_kernels::Ruvello(src, dst, static_cast<int32_t>(n), 1);
  });
}
void BM_StrandolChosen(benchmark::State& state) {
  BM_Kernel(state, Pixels::kLab, [](const double* src, double* dst, int64_t n) {
    conversion_kernels::Strandol(src, dst, static_cast<int32_t>(n), 1, false);
  });
}

// Powers of 16 from 1 pixel to 16 Mpixel (the tables of bench/peers.py),
// and the small calls where a call's fixed costs and its partial register
// weigh most: every size up to two AVX-512 registers, and around 32 and 64.
constexpr int64_t kSmallCallSizes[] = {2, 3, 4, 5, 6, 7, 8, 9, 12, 15, 17, 31, 32, 33, 64};

void Sizes(benchmark::internal::Benchmark* b) {
  for (int64_t n = 1; n <= kMaxPixels; n *= 16) b->Arg(n);
  for (int64_t n : kSmallCallSizes) b->Arg(n);
  b->Unit(benchmark::kMicrosecond);
}

// The cost of asking the CPU which path to take (CPUID and XGETBV; a
// virtual machine may trap CPUID).
void BM_AskTheCpu(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(cpu_path::BestPathForThisCpu());
}
BENCHMARK(BM_AskTheCpu);

// Breakdown: each power alone on each path, per element, on 65536 values
// (in cache) of what the kernels pass it. A kernel's time per pixel is three
// of each of its two powers plus the rest (loads, range check, the linear
// steps, selects, stores); see docs/performance.md.
//
// In gamut: the values of in-range sRGB input (Vorlisk's powers; for the
// inverse's, the range of in-gamut colours). Out of gamut: the inverse's
// arguments from L*a*b* pixels with L* uniform in [0, 100] and a*, b* in
// [-100, 100] (16% of them have a linear component above 1.41): the cubes'
// fx, fz and fy, and the linear R, G, B, above their thresholds. Subnormal
// results: x^2.4 of x log-uniform in [2^-448, 2^-425.83], whose powers are
// subnormal (through the powers' arrays only: the kernels never pass them).
enum class Arguments { kInGamut, kOutOfGamut, kSubnormalResults };

std::vector<double> PowerArguments(fixed_powers::FixedPower power, Arguments set, int64_t n) {
  std::vector<double> in;
  if (set == Arguments::kInGamut) {
    double lo = 0.0894, hi = 1.0;  // (c + 0.055) / 1.055 for c above 0.03928
    if (power == fixed_powers::FixedPower::kCompand) lo = 0.00886, hi = 1.0;
    if (power == fixed_powers::FixedPower::kDecompand) lo = 0.207, hi = 1.3;
    if (power == fixed_powers::FixedPower::kEncode) lo = 0.0032, hi = 1.0;
    for (int64_t i = 0; i < n; ++i) in.push_back(lo + (hi - lo) * ((i * 7919) % n) / double(n));
    return in;
  }
  uint64_t state = 20261218;
  auto unit = [&state] {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<double>((z ^ (z >> 31)) >> 11) * 0x1p-53;
  };
  if (set == Arguments::kSubnormalResults) {
    for (int64_t i = 0; i < n; ++i) in.push_back(std::exp2(-448 + 22.17 * unit()));
    return in;
  }
  while (static_cast<int64_t>(in.size()) < n) {
    const double L = 100 * unit(), a = 200 * unit() - 100, b = 200 * unit() - 100;
    const double fy = (L + 16) / 116, fx = fy + a / 500, fz = fy - b / 200;
    const double t = 0.20689303442296383;
    const double Y = L > 0.008856 * 903.3 ? fy * fy * fy : L / 903.3;
    const double X = (fx > t ? fx * fx * fx : (116 * fx - 16) / 903.3) * 0.9504;
    const double Z = (fz > t ? fz * fz * fz : (116 * fz - 16) / 903.3) * 1.0889;
    double values[3] = {fy, fx, fz};
    double threshold = t;
    if (power == fixed_powers::FixedPower::kEncode) {
      values[0] = (3.2404542 * X - 1.5371385 * Y) - 0.4985314 * Z;
      values[1] = (-0.969266 * X + 1.8760108 * Y) + 0.041556 * Z;
      values[2] = (0.0556434 * X - 0.2040259 * Y) + 1.0572252 * Z;
      threshold = 0.0031308;
    }
    for (double v : values) {
      if (v > threshold && static_cast<int64_t>(in.size()) < n) in.push_back(v);
    }
  }
  return in;
}

void BM_Power(benchmark::State& state, fixed_powers::FixedPower power, Arguments set,
              const KernelPath* path) {
  if (!OnThisCpu(*path)) return state.SkipWithError("path not on this CPU");
  const int64_t n = 65536;
  const std::vector<double> in = PowerArguments(power, set, n);
  std::vector<double> out(n);
  for (auto _ : state) {
    path->powers->apply(power, in.data(), out.data(), n);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.counters["ns_per_value"] =
      benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate |
                                                     benchmark::Counter::kInvert);
}

// The powers as benchmark names show them, with the arguments they run on.
struct NamedPower {
  const char* name;
  fixed_powers::FixedPower power;
  Arguments set;
};
const NamedPower kNamedPowers[] = {
    {"linearise", fixed_powers::FixedPower::kLinearise, Arguments::kInGamut},
    {"compand", fixed_powers::FixedPower::kCompand, Arguments::kInGamut},
    {"decompand", fixed_powers::FixedPower::kDecompand, Arguments::kInGamut},
    {"decompand_out_of_gamut", fixed_powers::FixedPower::kDecompand, Arguments::kOutOfGamut},
    {"encode", fixed_powers::FixedPower::kEncode, Arguments::kInGamut},
    {"encode_out_of_gamut", fixed_powers::FixedPower::kEncode, Arguments::kOutOfGamut},
    {"linearise_subnormal_results", fixed_powers::FixedPower::kLinearise,
     Arguments::kSubnormalResults},
};

// The platform's pow on the same values, for the reference kernels' share.
void BM_PlatformPow(benchmark::State& state, double exponent) {
  const int64_t n = 65536;
  std::vector<double> in(n), out(n);
  for (int64_t i = 0; i < n; ++i) in[i] = 0.0894 + 0.9106 * ((i * 7919) % n) / double(n);
  for (auto _ : state) {
    for (int64_t i = 0; i < n; ++i) out[i] = std::pow(in[i], exponent);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.counters["ns_per_value"] =
      benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate |
                                                     benchmark::Counter::kInvert);
}
BENCHMARK_CAPTURE(BM_PlatformPow, pow2_4, 2.4)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PlatformPow, cube, 3.0)->Unit(benchmark::kMicrosecond);

// The clock: a chain of dependent fused multiply-adds, 4 cycles each on
// every Intel core from Skylake to Golden Cove and on AMD Zen 2 to Zen 5,
// gives the cycles behind a nanosecond (run only where the CPU has FMA).
// The chain is one block of 1000 instructions on one register, written out
// by the assembler: nothing the compiler schedules (a move of the value
// through another register, say) sits between two of them.
__attribute__((target("fma"))) void BM_DependentFmas(benchmark::State& state) {
  if (cpu_path::BestPathForThisCpu() < cpu_path::Path::kAvx2) {
    state.SkipWithError("no FMA");
    return;
  }
  double x = 1.0;
  const double one = 1.0, step = 1e-300;
  // Clean upper register halves (the vector kernels leave them dirty), so
  // that no transition penalty or false dependency slows the chain.
  __asm__ volatile("vzeroupper");
  for (auto _ : state) {
    __asm__ volatile(".rept 1000\n\tvfmadd231sd %2, %1, %0\n\t.endr"
                     : "+x"(x)
                     : "x"(one), "x"(step));
  }
  benchmark::DoNotOptimize(x);
  state.counters["ns_per_fma"] = benchmark::Counter(
      1000.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DependentFmas);

// The kernels' IEEE divisions (Ruvello has eight per pixel, Strandol six):
// independent divisions of 65536 in-cache values by 12.92 in each path's
// register width, per value (bench_isa.cpp). No path can take them out, so
// they bound the speed-up over the scalar reference.
void BM_Divide(benchmark::State& state, const KernelPath* path) {
  if (!OnThisCpu(*path)) return state.SkipWithError("path not on this CPU");
  const int64_t n = 65536;
  std::vector<double> in(n), out(n);
  for (int64_t i = 0; i < n; ++i) in[i] = 0.0894 + 0.9106 * ((i * 7919) % n) / double(n);
  const bench_paths::DivideAll divide = bench_paths::DivideAllOf(path->path);
  for (auto _ : state) {
    divide(in.data(), out.data(), n);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.counters["ns_per_value"] =
      benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate |
                                                     benchmark::Counter::kInvert);
}

using ApplySizes = void (*)(benchmark::internal::Benchmark*);

// Tamberin on out-of-gamut L*a*b*, where more values leave the powers' fast
// phase, and Vorlisk on 8-bit pixels, which take the table: an in-cache and
// a large size.
void InCacheAndLarge(benchmark::internal::Benchmark* b) {
  b->Arg(65536)->Arg(int64_t(1) << 20)->Unit(benchmark::kMicrosecond);
}

// One kernel on one kind of pixels: <name>/reference and <name>/<path> for
// every path.
void RegisterKernel(const std::string& name, void (*reference)(benchmark::State&, Pixels),
                    void (*on_path)(benchmark::State&, Pixels, const KernelPath*), Pixels pixels,
                    ApplySizes sizes) {
  benchmark::RegisterBenchmark((name + "/reference").c_str(), reference, pixels)->Apply(sizes);
  for (const KernelPath* path : fast_kernels::kKernelPaths.rows) {
    benchmark::RegisterBenchmark((name + "/" + path->name).c_str(), on_path, pixels, path)
        ->Apply(sizes);
  }
}

// Every benchmark that runs once per path, registered from the table of
// paths, each named after its path (the names bench/peers.py reads; it takes
// the list of paths from --benchmark_list_tests, one BM_Divide/<path> a row).
void RegisterPerPathBenchmarks() {
  RegisterKernel("BM_Ruvello", BM_RuvelloReference, BM_RuvelloOnPath, Pixels::kSrgb, Sizes);
  RegisterKernel("BM_Strandol", BM_StrandolReference, BM_StrandolOnPath, Pixels::kLab, Sizes);
  benchmark::RegisterBenchmark("BM_Ruvello/chosen", BM_RuvelloChosen)->Apply(Sizes);
  benchmark::RegisterBenchmark("BM_Strandol/chosen", BM_StrandolChosen)->Apply(Sizes);
  RegisterKernel("BM_StrandolOutOfGamut", BM_StrandolReference, BM_StrandolOnPath,
                 Pixels::kOutOfGamutLab, InCacheAndLarge);
  RegisterKernel("BM_Ruvello8Bit", BM_RuvelloReference, BM_RuvelloOnPath, Pixels::kEightBitSrgb,
                 InCacheAndLarge);
  // Rare inputs: every pixel NaN, and L*a*b* values of +-1e300.
  RegisterKernel("BM_RuvelloNaN", BM_RuvelloReference, BM_RuvelloOnPath, Pixels::kNaN,
                 InCacheAndLarge);
  RegisterKernel("BM_StrandolNaN", BM_StrandolReference, BM_StrandolOnPath, Pixels::kNaN,
                 InCacheAndLarge);
  RegisterKernel("BM_StrandolHuge", BM_StrandolReference, BM_StrandolOnPath, Pixels::kHugeLab,
                 InCacheAndLarge);
  // The worst images, against BM_Ruvello and BM_Strandol of the same size.
  RegisterKernel("BM_RuvelloEveryEighthNaN", BM_RuvelloReference, BM_RuvelloOnPath,
                 Pixels::kEveryEighthNaN, InCacheAndLarge);
  RegisterKernel("BM_StrandolEveryEighthNaN", BM_StrandolReference, BM_StrandolOnPath,
                 Pixels::kEveryEighthNaNLab, InCacheAndLarge);
  RegisterKernel("BM_RuvelloSeries", BM_RuvelloReference, BM_RuvelloOnPath, Pixels::kSeriesSrgb,
                 InCacheAndLarge);
  RegisterKernel("BM_RuvelloLogExpWithNaN", BM_RuvelloReference, BM_RuvelloOnPath,
                 Pixels::kLogExpSrgbWithNaN, InCacheAndLarge);
  RegisterKernel("BM_StrandolMidpoint", BM_StrandolReference, BM_StrandolOnPath,
                 Pixels::kMidpointLab, InCacheAndLarge);
  for (const NamedPower& power : kNamedPowers) {
    for (const KernelPath* path : fast_kernels::kKernelPaths.rows) {
      const std::string name = std::string("BM_Power/") + power.name + "_" + path->name;
      benchmark::RegisterBenchmark(name.c_str(), BM_Power, power.power, power.set, path)
          ->Unit(benchmark::kMicrosecond);
    }
  }
  for (const KernelPath* path : fast_kernels::kKernelPaths.rows) {
    benchmark::RegisterBenchmark((std::string("BM_Divide/") + path->name).c_str(), BM_Divide, path)
        ->Unit(benchmark::kMicrosecond);
  }
}

}  // namespace

int main(int argc, char** argv) {
  RegisterPerPathBenchmarks();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
