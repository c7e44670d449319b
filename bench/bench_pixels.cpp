/*
 * Keeps one process-wide set of sRGB and L*a*b* planes, filled from a file or from a fixed-seed
 * generator, and cuts smaller planar images out of it; the set may hold more pixels than
 * requested, so Prefix needs its real n as the plane stride.
 */
#include "bench/bench_pixels.h"

#include <cstdio>
#include <cstdlib>

#include "kernels/reference/reference_kernels.h"

namespace bench_pixels {
namespace {

// Uniform sRGB in [0, 1], as bench/peers.py draws it (splitmix64, 53 bits).
void Generate(int64_t n, Images* images) {
  images->n = n;
  images->srgb.resize(3 * n);
  uint64_t state = 20261218;
  for (double& v : images->srgb) {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // The top 53 bits fit a double exactly, so v is a multiple of 2^-53 and stays below 1.
    v = static_cast<double>(z >> 11) * 0x1p-53;
  }
  images->lab.resize(3 * n);
  reference_kernels::RuvelloReference(images->srgb.data(), images->lab.data(),
                                      static_cast<int32_t>(n), 1);
}

bool ReadFile(const char* path, Images* images) {
  FILE* file = std::fopen(path, "rb");
  if (!file) return false;
  int64_t n = 0;
  bool ok = std::fread(&n, sizeof n, 1, file) == 1 && n > 0;
  if (ok) {
    images->n = n;
    images->srgb.resize(3 * n);
    images->lab.resize(3 * n);
    ok = std::fread(images->srgb.data(), sizeof(double), 3 * n, file) == size_t(3 * n) &&
         std::fread(images->lab.data(), sizeof(double), 3 * n, file) == size_t(3 * n);
  }
  std::fclose(file);
  return ok;
}

}  // namespace

const Images& Shared(int64_t max_pixels) {
  static Images images;
  // n starts at 0, so the first positive request fills the set; a larger one later refills this
  // same object.
  if (images.n >= max_pixels) return images;
  const char* path = std::getenv("COLOUR_BENCH_PIXELS");
  if (path && ReadFile(path, &images) && images.n >= max_pixels) return images;
  if (path) std::fprintf(stderr, "cannot use %s; generating the pixels\n", path);
  Generate(max_pixels, &images);
  return images;
}

std::vector<double> Prefix(const std::vector<double>& planes, int64_t total, int64_t n) {
  std::vector<double> out(3 * n);
  for (int k = 0; k < 3; ++k) {
    // With total 4 and n 2, plane 1 is read from planes[4..5] and lands in out[2..3].
    for (int64_t i = 0; i < n; ++i) out[k * n + i] = planes[k * total + i];
  }
  return out;
}

}  // namespace bench_pixels
