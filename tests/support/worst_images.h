// Images that send the powers' registers past their fast phases, for the
// kernels' test (their bits) and kernels_bench (their cost against a random
// image): every 8th pixel NaN, sRGB components whose linearisation the
// record phase's test rejects, sRGB values that the log-exp phase leaves
// undecided beside NaN pixels, and L*a*b* pixels whose encoding needs more
// than the log-exp phase. Planar images of n pixels (three planes of n).
#ifndef TESTS_SUPPORT_WORST_IMAGES_H
#define TESTS_SUPPORT_WORST_IMAGES_H

#include <cstdint>
#include <vector>

namespace worst_images {

// The image `planes` of n pixels with every 8th pixel (0, 8, 16, ...) NaN in
// all three channels, as where no data was recorded: every register of 8
// lanes has one NaN lane, every second register of 4.
inline std::vector<double> EveryEighthPixelNaN(std::vector<double> planes, int64_t n) {
  for (int64_t i = 0; i < n; i += 8) {
    for (int k = 0; k < 3; ++k) planes[k * n + i] = __builtin_nan("");
  }
  return planes;
}

// sRGB components c whose PowLinearise((c + 0.055) / 1.055) the record
// phase's test rejects, so that they take the double-double series (found
// by a search of random components in (0.04, 1] with the scalar path's
// record phase).
constexpr double kSeriesComponents[] = {
    0x1.8434a973bf485p-3, 0x1.ca7be6d1ce424p-3, 0x1.612585d29390bp-2, 0x1.388393927829bp-1,
    0x1.cdd47746de8bap-2, 0x1.78e3f316c2d58p-2, 0x1.6ba5cd0eff174p-1, 0x1.b9a9ab18e8d1ep-1,
    0x1.a174884e5e9e6p-2, 0x1.f848fc6fffa12p-3, 0x1.add5a74bd48f1p-1, 0x1.4bec43696d4e8p-3,
    0x1.4caa4e572efb3p-2, 0x1.194ec8d3d86cep-2, 0x1.6037da7761b4fp-2, 0x1.0cd32b81846d2p-4,
    0x1.4fb51a22e388fp-1, 0x1.5d681eb647a3bp-1, 0x1.a75376017f0c4p-3, 0x1.ff0b957ca72bbp-1,
    0x1.f55aa5f3071dcp-4, 0x1.3d0db8c4e53e3p-2, 0x1.5638dbcdd2a94p-1, 0x1.7de2a4414281ep-1,
};

// Pixels of those components, a different one in each channel.
inline std::vector<double> SeriesSrgb(int64_t n) {
  constexpr int64_t kCount = sizeof(kSeriesComponents) / sizeof(kSeriesComponents[0]);
  std::vector<double> planes(3 * n);
  for (int64_t i = 0; i < n; ++i) {
    for (int k = 0; k < 3; ++k) planes[k * n + i] = kSeriesComponents[(i + 7 * k) % kCount];
  }
  return planes;
}

// Rows of one sRGB component whose linearisation the log-exp phase leaves
// undecided, every 8th row NaN: a NaN pixel beside in-domain ones used to
// send the whole register through the log-exp phase.
inline std::vector<double> LogExpSrgbWithNaN(int64_t n) {
  std::vector<double> planes(3 * n, 0x1.4786abaffd689p-1);
  return EveryEighthPixelNaN(planes, n);
}

// An L*a*b* pixel far out of gamut, about (3127.4, 73.93, -89.36), whose
// blue channel's encoding, v^0.4166666666666667 for v = 0x1.49366af5c6bd4p+14,
// lies so near a midpoint that the log-exp phase leaves it undecided, in
// every pixel: a uniform image of one unlucky colour.
inline std::vector<double> MidpointLab(int64_t n) {
  std::vector<double> planes(3 * n);
  for (int64_t i = 0; i < n; ++i) {
    planes[i] = 0x1.86ed5349fc672p+11;
    planes[n + i] = 0x1.27bbd8d7b5364p+6;
    planes[2 * n + i] = -0x1.656d047b2c35ep+6;
  }
  return planes;
}

}  // namespace worst_images

#endif  // TESTS_SUPPORT_WORST_IMAGES_H
