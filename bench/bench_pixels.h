// The pixels every benchmark converts: read from the file named by
// COLOUR_BENCH_PIXELS (written by bench/peers.py, so that the peers convert
// the very same pixels), else generated here with the same recipe.
//
// File format: int64 n, then n sRGB pixels as three planes of doubles, then
// their L*a*b* values (converted by the reference kernel) as three planes.
#ifndef BENCH_BENCH_PIXELS_H
#define BENCH_BENCH_PIXELS_H

#include <cstdint>
#include <vector>

namespace bench_pixels {

struct Images {
  int64_t n = 0;
  std::vector<double> srgb;  // 3 n, planar
  std::vector<double> lab;   // 3 n, planar
};

// The shared images, at least max_pixels of them (loaded once).
const Images& Shared(int64_t max_pixels);

// The first n pixels of a planar image of `total` pixels, as a planar image.
std::vector<double> Prefix(const std::vector<double>& planes, int64_t total, int64_t n);

}  // namespace bench_pixels

#endif  // BENCH_BENCH_PIXELS_H
