// The plug-ins themselves, through the stand-in host: a call of the
// deliverable file (gateway, floating-point environment, kernel) against the
// same call of the reference build's file (the scalar kernels with the
// platform's pow), on 4 Mpixel images (2048 x 2048 x 3) of the shared
// pixels. The result arrays reuse the last call's block (the stand-in keeps
// it, zeroed again as a new array is), so that neither side's time holds
// the first-touch page faults of a new 96 MB array. Reports ns per pixel.
//
// COLOUR_PLUGIN_DIR and COLOUR_REFERENCE_PLUGIN_DIR, when set, name other
// folders of the two builds' files (another commit's, for a side-by-side
// run: bench/compare_builds.py).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bench/bench_pixels.h"
#include "standin/loader.h"
#include "standin/mx.h"

namespace {

constexpr int kSide = 2048;
constexpr int64_t kPixels = int64_t(kSide) * kSide;

// The file of plug-in 0 (Vorlisk) or 1 (Tamberin) of build 0 (the
// deliverable) or 1 (the reference build).
std::string FileOf(int plugin, int build) {
  const char* variable = build == 0 ? "COLOUR_PLUGIN_DIR" : "COLOUR_REFERENCE_PLUGIN_DIR";
  const char* folder = std::getenv(variable);
  if (folder == nullptr) folder = build == 0 ? DELIVERABLE_DIR : REFERENCE_VARIANT_DIR;
  return std::string(folder) + (plugin == 0 ? "/Vorlisk." : "/Tamberin.") + DELIVERABLE_SUFFIX;
}

// An H x W x 3 array of the shared sRGB pixels, or of their L*a*b* values.
mxArray* ImageOf(bool lab) {
  const bench_pixels::Images& images = bench_pixels::Shared(kPixels);
  const int dims[3] = {kSide, kSide, 3};
  mxArray* image = standin_CreateArray(kDoubleClass, 3, dims, 0);
  const std::vector<double> planes =
      bench_pixels::Prefix(lab ? images.lab : images.srgb, images.n, kPixels);
  std::memcpy(mxGetPr(image), planes.data(), planes.size() * sizeof(double));
  return image;
}

// plugin: 0 Vorlisk, 1 Tamberin; build: 0 the deliverable, 1 the reference.
void BM_Plugin(benchmark::State& state, int plugin, int build) {
  const standin::Plugin file(FileOf(plugin, build));
  if (!file.loaded()) return state.SkipWithError(file.error().c_str());
  mxArray* input = ImageOf(plugin == 1);
  standin_KeepFreedBlocks(1);
  // A first call, untimed: its result block is the one the timed calls reuse.
  for (mxArray* result : file.Call(1, {input}).results) mxDestroyArray(result);
  for (auto _ : state) {
    standin::CallOutcome call = file.Call(1, {input});
    if (call.failed) {
      state.SkipWithError(call.message.c_str());
      break;
    }
    benchmark::DoNotOptimize(mxGetPr(call.results[0]));
    for (mxArray* result : call.results) mxDestroyArray(result);
  }
  standin_KeepFreedBlocks(0);
  mxDestroyArray(input);
  state.counters["ns_per_pixel"] = benchmark::Counter(
      static_cast<double>(kPixels),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK_CAPTURE(BM_Plugin, Vorlisk_deliverable, 0, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Plugin, Vorlisk_reference, 0, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Plugin, Tamberin_deliverable, 1, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Plugin, Tamberin_reference, 1, 1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
