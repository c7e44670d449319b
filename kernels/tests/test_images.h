// Planar test images for the kernels: random pixels over the whole input
// range, the thresholds and their neighbours, and special values.
#ifndef KERNELS_TESTS_TEST_IMAGES_H
#define KERNELS_TESTS_TEST_IMAGES_H

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "tests/support/double_bits.h"

namespace test_images {

using double_bits::BitsOf;
using double_bits::FromBits;
using double_bits::Random;
using double_bits::Step;

// Pixels as rows of three, turned into planes by Planar().
struct Pixels {
  std::vector<double> c0, c1, c2;
  void Add(double a, double b, double c) {  // arguments drawn before the call
    c0.push_back(a);
    c1.push_back(b);
    c2.push_back(c);
  }
  int64_t size() const { return static_cast<int64_t>(c0.size()); }
  std::vector<double> Planar() const {
    std::vector<double> planes(c0);
    planes.insert(planes.end(), c1.begin(), c1.end());
    planes.insert(planes.end(), c2.begin(), c2.end());
    return planes;
  }
};

// In-range sRGB pixels: uniform, dark (mostly linear segment), exact 0, 1
// and -0.0, both sides of the transfer threshold, NaN in one channel.
inline Pixels SrgbPixels(int64_t random_count, uint64_t seed) {
  Random random{seed};
  Pixels p;
  for (int64_t i = 0; i < random_count; ++i) {
    switch (random.Next() % 4) {
      case 0: {
        const double r = random.Unit(), g = random.Unit(), b = random.Unit();
        p.Add(r, g, b);
        break;
      }
      case 1: {
        const double r = random.Uniform(0, 0.06), g = random.Uniform(0, 0.06), b = random.Unit();
        p.Add(r, g, b);
        break;
      }
      case 2: {
        double grey = random.Unit();
        p.Add(grey, grey, grey);
        break;
      }
      default: {
        const double r = random.Uniform(0, 0.05), g = random.Uniform(0, 0.05),
                     b = random.Uniform(0, 0.05);
        p.Add(r, g, b);
      }
    }
  }
  const double specials[] = {0.0, -0.0, 1.0, 0.03928, Step(0.03928, 1), Step(0.03928, -1),
                             Step(1.0, -1), 0x1p-1074, NAN};
  for (double a : specials) {
    for (double b : specials) {
      for (double c : specials) p.Add(a, b, c);
    }
  }
  return p;
}

// L*a*b* pixels: the usual gamut, far outside it, the thresholds of L* and
// of fx and fz and their neighbours, infinities and NaN.
inline Pixels LabPixels(int64_t random_count, uint64_t seed) {
  Random random{seed};
  Pixels p;
  for (int64_t i = 0; i < random_count; ++i) {
    switch (random.Next() % 4) {
      case 0: {
        const double l = random.Uniform(0, 100), a = random.Uniform(-128, 128),
                     b = random.Uniform(-128, 128);
        p.Add(l, a, b);
        break;
      }
      case 1: {
        const double l = random.Uniform(-30, 20), a = random.Uniform(-20, 20),
                     b = random.Uniform(-20, 20);
        p.Add(l, a, b);
        break;
      }
      case 2: {
        const double l = random.Uniform(-200, 400), a = random.Uniform(-1000, 1000),
                     b = random.Uniform(-1000, 1000);
        p.Add(l, a, b);
        break;
      }
      default: {
        // Huge magnitudes up to overflow of the cubes and of the matrix.
        double scale = std::ldexp(1.0, static_cast<int>(random.Next() % 1100) - 60);
        const double l = random.Uniform(-1, 1) * scale, a = random.Uniform(-1, 1) * scale,
                     b = random.Uniform(-1, 1) * scale;
        p.Add(l, a, b);
      }
    }
  }
  const double kappa_epsilon = 0.008856 * 903.3;
  // fy at the companding threshold: (L + 16) / 116 with L = 116 t - 16.
  const double l_at_threshold = 116 * 0.20689303442296383 - 16;
  const double lightness[] = {0.0, -0.0, 100.0, 50.0, kappa_epsilon, Step(kappa_epsilon, 1),
                              Step(kappa_epsilon, -1), l_at_threshold, Step(l_at_threshold, 1),
                              1e300, INFINITY, -INFINITY, NAN};
  const double chroma[] = {0.0, 60.0, -60.0, 1e-300, 1e200, INFINITY, -INFINITY, NAN};
  for (double l : lightness) {
    for (double a : chroma) {
      for (double b : chroma) p.Add(l, a, b);
    }
  }
  return p;
}

}  // namespace test_images

#endif  // KERNELS_TESTS_TEST_IMAGES_H
