// Planar test images for the kernels, the deliverables and the bits of every
// architecture: random pixels over the whole input range mixed with special
// ones (the thresholds and their neighbours, signed zeros, subnormals, NaN,
// and for L*a*b* the infinities), so that a call of any size meets both.
//
// An image of n pixels is runs of 1 to kLongestSpecialRun special pixels
// and of 1 to kLongestRandomRun random ones, one after the other, the first
// run special: every image, a 1-pixel one too, holds special pixels (about
// a third of a long one), and over a few thousand pixels each special value
// falls on every lane of every register width, in registers of specials
// alone, of random pixels alone and of both. The specials are every
// combination of one value from each channel's list, taken in turn from a
// place the seed draws; in their order each channel goes through its whole
// list in each block of 9 (sRGB) or 14 (L*a*b*) combinations, so that a
// short image meets many of the values and one with as many special pixels
// as combinations meets every combination. The run lengths, the place and
// the random pixels come from the seed alone: the image of n pixels is the
// first n pixels of every longer one of the same seed.
#ifndef TESTS_SUPPORT_TEST_IMAGES_H
#define TESTS_SUPPORT_TEST_IMAGES_H

#include <cmath>
#include <cstdint>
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

constexpr int kLongestSpecialRun = 10;
constexpr int kLongestRandomRun = 20;

// Every combination of a value of each channel's list, the first list the
// longest. Combination j has the digits d0 = j mod |first|,
// d1 = (j / |first|) mod |second| and d2 = j / (|first| |second|), and takes
// first[d0], second[(d0 + d1) mod |second|] and third[(d0 + d1 + d2) mod
// |third|]: one to one, and each channel takes every value of its list in
// each block of |first| combinations.
struct Specials {
  std::vector<double> first, second, third;
  int64_t count() const {
    return static_cast<int64_t>(first.size() * second.size() * third.size());
  }
  void Add(int64_t j, Pixels* p) const {
    const int64_t n0 = first.size(), n1 = second.size(), n2 = third.size();
    const int64_t d0 = j % n0, d1 = j / n0 % n1, d2 = j / (n0 * n1);
    p->Add(first[d0], second[(d0 + d1) % n1], third[(d0 + d1 + d2) % n2]);
  }
};

// n pixels as the header describes, each random one from AddRandom(random,
// pixels).
template <class AddRandom>
Pixels Image(int64_t n, uint64_t seed, const Specials& specials, AddRandom add_random) {
  Random random{seed};
  Pixels p;
  int64_t next_special = static_cast<int64_t>(random.Next() % specials.count());
  bool special = true;
  while (p.size() < n) {
    const int longest = special ? kLongestSpecialRun : kLongestRandomRun;
    const int64_t run = 1 + static_cast<int64_t>(random.Next() % longest);
    for (int64_t k = 0; k < run && p.size() < n; ++k) {
      if (special) {
        specials.Add(next_special, &p);
        next_special = (next_special + 1) % specials.count();
      } else {
        add_random(random, &p);
      }
    }
    special = !special;
  }
  return p;
}

// sRGB specials, all in [0, 1] (NaN passes the range check): exact 0, 1 and
// -0.0, the transfer threshold and its neighbours, the largest double below
// 1, the smallest subnormal and NaN.
inline const Specials& SrgbSpecials() {
  static const std::vector<double> values = {
      0.0, -0.0, 1.0, 0.03928, Step(0.03928, 1), Step(0.03928, -1), Step(1.0, -1), 0x1p-1074, NAN};
  static const Specials specials{values, values, values};
  return specials;
}

// In-range random sRGB pixels: uniform, dark (mostly linear segment), greys.
inline void AddRandomSrgb(Random& random, Pixels* p) {
  switch (random.Next() % 4) {
    case 0: {
      const double r = random.Unit(), g = random.Unit(), b = random.Unit();
      p->Add(r, g, b);
      break;
    }
    case 1: {
      const double r = random.Uniform(0, 0.06), g = random.Uniform(0, 0.06), b = random.Unit();
      p->Add(r, g, b);
      break;
    }
    case 2: {
      const double grey = random.Unit();
      p->Add(grey, grey, grey);
      break;
    }
    default: {
      const double r = random.Uniform(0, 0.05), g = random.Uniform(0, 0.05),
                   b = random.Uniform(0, 0.05);
      p->Add(r, g, b);
    }
  }
}

// An in-range sRGB image of n pixels, for Ruvello: it converts every pixel.
inline Pixels SrgbImage(int64_t n, uint64_t seed) {
  return Image(n, seed, SrgbSpecials(), AddRandomSrgb);
}

// L*a*b* specials: L* at 0, -0.0, a subnormal (whose Y = L* / 903.3 and
// linear R, G and B are subnormal too), 100, 50, the L* threshold kappa
// epsilon and its neighbours, the L* of fy at the companding threshold and
// the next double, 1e300 and the infinities; a* and b* at 0, +-60, 1e-300,
// 1e200 and the infinities; NaN in every channel.
inline const Specials& LabSpecials() {
  const double kappa_epsilon = 0.008856 * 903.3;
  // fy at the companding threshold: (L + 16) / 116 with L = 116 t - 16.
  const double l_at_threshold = 116 * 0.20689303442296383 - 16;
  static const std::vector<double> lightness = {0.0,
                                                -0.0,
                                                1e-310,
                                                100.0,
                                                50.0,
                                                kappa_epsilon,
                                                Step(kappa_epsilon, 1),
                                                Step(kappa_epsilon, -1),
                                                l_at_threshold,
                                                Step(l_at_threshold, 1),
                                                1e300,
                                                INFINITY,
                                                -INFINITY,
                                                NAN};
  static const std::vector<double> chroma = {0.0,   60.0,     -60.0,     1e-300,
                                             1e200, INFINITY, -INFINITY, NAN};
  static const Specials specials{lightness, chroma, chroma};
  return specials;
}

// Random L*a*b* pixels: the usual gamut, near black, far outside the gamut,
// and huge magnitudes up to overflow of the cubes and of the matrix.
inline void AddRandomLab(Random& random, Pixels* p) {
  switch (random.Next() % 4) {
    case 0: {
      const double l = random.Uniform(0, 100), a = random.Uniform(-128, 128),
                   b = random.Uniform(-128, 128);
      p->Add(l, a, b);
      break;
    }
    case 1: {
      const double l = random.Uniform(-30, 20), a = random.Uniform(-20, 20),
                   b = random.Uniform(-20, 20);
      p->Add(l, a, b);
      break;
    }
    case 2: {
      const double l = random.Uniform(-200, 400), a = random.Uniform(-1000, 1000),
                   b = random.Uniform(-1000, 1000);
      p->Add(l, a, b);
      break;
    }
    default: {
      const double scale = std::ldexp(1.0, static_cast<int>(random.Next() % 1100) - 60);
      const double l = random.Uniform(-1, 1) * scale, a = random.Uniform(-1, 1) * scale,
                   b = random.Uniform(-1, 1) * scale;
      p->Add(l, a, b);
    }
  }
}

// An L*a*b* image of n pixels, for Strandol.
inline Pixels LabImage(int64_t n, uint64_t seed) {
  return Image(n, seed, LabSpecials(), AddRandomLab);
}

}  // namespace test_images

#endif  // TESTS_SUPPORT_TEST_IMAGES_H
