// The peers on the same pixels as kernels_bench, run as black boxes through
// their public interfaces, from 1 pixel to 16 Mpixel:
// - LittleCMS 2: sRGB to L*a*b* and back, doubles, planar buffers;
// - OpenCV cvtColor COLOR_RGB2Lab / COLOR_Lab2RGB on float32 interleaved
//   images, one thread.
// Each reports ns per pixel (the "ns_per_pixel" counter) for bench/peers.py.
// Their constants and white points are their own; only the speed compares.
#include <benchmark/benchmark.h>
#include <lcms2.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <cstdint>
#include <vector>

#include "bench/bench_pixels.h"

namespace {

constexpr int64_t kMaxPixels = int64_t(1) << 24;

void SetCounters(benchmark::State& state, int64_t n) {
  state.SetItemsProcessed(state.iterations() * n);
  state.counters["ns_per_pixel"] =
      benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate |
                                                     benchmark::Counter::kInvert);
}

void BM_LittleCms(benchmark::State& state, bool forward) {
  const int64_t n = state.range(0);
  const bench_pixels::Images& images = bench_pixels::Shared(kMaxPixels);
  const std::vector<double> src =
      bench_pixels::Prefix(forward ? images.srgb : images.lab, images.n, n);
  std::vector<double> dst(3 * n);
  cmsHPROFILE srgb = cmsCreate_sRGBProfile();
  cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
  const cmsUInt32Number rgb_format = TYPE_RGB_DBL | PLANAR_SH(1);
  const cmsUInt32Number lab_format = TYPE_Lab_DBL | PLANAR_SH(1);
  cmsHTRANSFORM transform =
      forward
          ? cmsCreateTransform(srgb, rgb_format, lab, lab_format, INTENT_RELATIVE_COLORIMETRIC, 0)
          : cmsCreateTransform(lab, lab_format, srgb, rgb_format, INTENT_RELATIVE_COLORIMETRIC, 0);
  const cmsUInt32Number plane_bytes = static_cast<cmsUInt32Number>(n * sizeof(double));
  for (auto _ : state) {
    cmsDoTransformLineStride(transform, src.data(), dst.data(), static_cast<cmsUInt32Number>(n), 1,
                             plane_bytes, plane_bytes, plane_bytes, plane_bytes);
    benchmark::DoNotOptimize(dst.data());
    benchmark::ClobberMemory();
  }
  cmsDeleteTransform(transform);
  cmsCloseProfile(lab);
  cmsCloseProfile(srgb);
  SetCounters(state, n);
}

void BM_OpenCv(benchmark::State& state, bool forward) {
  cv::setNumThreads(1);
  const int64_t n = state.range(0);
  const bench_pixels::Images& images = bench_pixels::Shared(kMaxPixels);
  const std::vector<double>& planes = forward ? images.srgb : images.lab;
  cv::Mat src(1, static_cast<int>(n), CV_32FC3);
  for (int64_t i = 0; i < n; ++i) {
    cv::Vec3f& p = src.at<cv::Vec3f>(0, static_cast<int>(i));
    for (int k = 0; k < 3; ++k) p[k] = static_cast<float>(planes[k * images.n + i]);
  }
  cv::Mat dst;
  const int code = forward ? cv::COLOR_RGB2Lab : cv::COLOR_Lab2RGB;
  for (auto _ : state) {
    cv::cvtColor(src, dst, code);
    benchmark::DoNotOptimize(dst.data);
    benchmark::ClobberMemory();
  }
  SetCounters(state, n);
}

void Sizes(benchmark::internal::Benchmark* b) {
  for (int64_t n = 1; n <= kMaxPixels; n *= 16) b->Arg(n);
  b->Unit(benchmark::kMicrosecond);
}

BENCHMARK_CAPTURE(BM_LittleCms, Ruvello_peer, true)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_LittleCms, Strandol_peer, false)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_OpenCv, Ruvello_peer, true)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_OpenCv, Strandol_peer, false)->Apply(Sizes);

}  // namespace

BENCHMARK_MAIN();
