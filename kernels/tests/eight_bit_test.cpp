// Ruvello on images of 8-bit components (k / 255.0), whose linearised values
// come from a table (kernels/tables/eight_bit_table.h):
// - every entry is its component and that component's linearisation, by the
//   kernels' own power and by MPFR's correctly rounded pow;
// - the table is taken for a register exactly when every component in it is
//   one of the 256;
// - on every path, 8-bit images and images that mix 8-bit components with
//   others (one ulp off, NaN, -0.0, 0 and 1, runs of other pixels) convert to
//   the bits of the scalar reference kernel over the kernels' own powers,
//   which has no table.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "cpu/cpu_path.h"
#include "kernels/eight_bit_lookup_isa.h"
#include "kernels/kernel_paths.h"
#include "kernels/reference/reference_kernels.h"
#include "lanes/lanes_scalar.h"
#include "lanes/lanes_triple.h"
#include "powers/fixed_powers.h"
#include "tests/support/correctly_rounded_pow.h"
#include "tests/support/double_bits.h"
#include "tests/support/each_path.h"

namespace {

using double_bits::BitsOf;
using double_bits::Random;
using double_bits::Step;
using fast_kernels::kEightBitLevels;
using fast_kernels::kEightBitLinearised;
using fast_kernels::KernelPath;

// The fast kernels' own powers as the reference kernels' power function: the
// reference kernel over them computes what the fast kernels do, step by
// step, without the table.
double KernelPow(double x, double y) {
  fixed_powers::FixedPower power = fixed_powers::FixedPower::kLinearise;
  if (y == conversion_constants::kCubeRootExponent) {
    power = fixed_powers::FixedPower::kCompand;
  } else if (y != conversion_constants::kTransferExponent) {
    ADD_FAILURE() << "Ruvello takes no power with exponent " << y;
  }
  double result = 0;
  fixed_powers::PowerPathOf(cpu_path::Path::kScalar).apply(power, &x, &result, 1);
  return result;
}

TEST(EightBitTable, EveryEntryIsItsComponentAndTheComponentsLinearisedValue) {
  for (int k = 0; k < kEightBitLevels; ++k) {
    const double c = k / 255.0;
    SCOPED_TRACE("k = " + std::to_string(k));
    EXPECT_EQ(BitsOf(kEightBitLinearised[2 * k]), BitsOf(c));
    const double linearised = kEightBitLinearised[2 * k + 1];
    EXPECT_EQ(BitsOf(linearised), BitsOf(reference_kernels::Linearise<KernelPow>(c)));
    EXPECT_EQ(BitsOf(linearised), BitsOf(reference_kernels::Linearise<CorrectlyRoundedPow>(c)));
  }
}

// The table's test for one register of three channels, on the scalar lane
// type (one pixel); the vector paths run the same template, and the kernel
// tests below hold them to the same bits.
using OnePixel = lanes_triple::Lanes<lanes_scalar::Lanes>;

TEST(EightBitTable, TakenExactlyWhenEveryComponentIsAnEightBitLevel) {
  const double level_100 = 100 / 255.0;
  struct Case {
    const char* what;
    double r, g, b;
    bool taken;
  };
  const Case cases[] = {
      {"black", 0.0, 0.0, 0.0, true},
      {"white", 1.0, 1.0, 1.0, true},
      {"levels on both branches", 10 / 255.0, 11 / 255.0, 254 / 255.0, true},
      {"-0.0 as level 0", -0.0, 1 / 255.0, 128 / 255.0, true},
      {"one ulp above a level", level_100, Step(level_100, 1), level_100, false},
      {"one ulp below a level", level_100, level_100, Step(level_100, -1), false},
      {"one ulp below 1", Step(1.0, -1), 1.0, 1.0, false},
      {"smallest subnormal", 0x1p-1074, 0.0, 0.0, false},
      {"NaN", NAN, level_100, level_100, false},
      {"half, between levels 127 and 128", level_100, 0.5, level_100, false},
      {"the transfer threshold", 0.03928, level_100, level_100, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OnePixel::D linear{};
    const OnePixel::D components{{c.r}, {c.g}, {c.b}};
    ASSERT_EQ(fast_kernels::LinearisedFromEightBitTable<OnePixel>(components, &linear), c.taken);
    if (!c.taken) continue;
    const double expected[3] = {c.r, c.g, c.b};
    const double got[3] = {linear.a.v, linear.b.v, linear.c.v};
    for (int channel = 0; channel < 3; ++channel) {
      // The linearised value of the component's level (-0.0 gives +0).
      EXPECT_EQ(got[channel], reference_kernels::Linearise<KernelPow>(expected[channel]));
      EXPECT_FALSE(std::signbit(got[channel]));
    }
  }
  // Every level is taken in every channel, none turned away before the
  // exact comparison.
  for (int k = 0; k < kEightBitLevels; ++k) {
    const double c = k / 255.0, other = (255 - k) / 255.0;
    OnePixel::D linear{};
    const OnePixel::D components{{c}, {other}, {c}};
    ASSERT_TRUE(fast_kernels::LinearisedFromEightBitTable<OnePixel>(components, &linear)) << k;
    EXPECT_EQ(BitsOf(linear.a.v), BitsOf(kEightBitLinearised[2 * k + 1])) << k;
    EXPECT_EQ(BitsOf(linear.b.v), BitsOf(kEightBitLinearised[2 * (255 - k) + 1])) << k;
  }
}

// Planar images, three planes of n pixels.
struct Image {
  int64_t n;
  std::vector<double> planes;
};

// k / 255.0 with k uniform in 0 .. 255.
double EightBit(Random& random) { return static_cast<int>(random.Next() % 256) / 255.0; }

// Every component 8-bit.
Image EightBitImage(int64_t n, uint64_t seed) {
  Random random{seed};
  Image image{n, std::vector<double>(3 * n)};
  for (double& c : image.planes) c = EightBit(random);
  return image;
}

// 8-bit components with about one in `one_in` replaced by a component of
// another kind: one ulp above or below a level, NaN, -0.0, 0, 1, or a
// uniform random value. Registers then mix taken and untaken lanes.
Image MixedImage(int64_t n, uint64_t seed, int one_in) {
  Random random{seed};
  Image image = EightBitImage(n, seed + 1);
  for (double& c : image.planes) {
    if (random.Next() % one_in != 0) continue;
    switch (random.Next() % 7) {
      case 0: c = c < 1 ? Step(c, 1) : Step(c, -1); break;
      case 1: c = c > 0 ? Step(c, -1) : Step(c, 1); break;
      case 2: c = NAN; break;
      case 3: c = -0.0; break;
      case 4: c = 0.0; break;
      case 5: c = 1.0; break;
      default: c = random.Unit();
    }
  }
  return image;
}

// Runs of 8-bit pixels and of uniform random ones, of lengths up to
// `longest`, so that a call passes from one to the other many times.
Image RunsImage(int64_t n, uint64_t seed, int64_t longest) {
  Random random{seed};
  Image image = EightBitImage(n, seed + 1);
  int64_t i = 0;
  bool eight_bit = true;
  while (i < n) {
    const int64_t run = 1 + static_cast<int64_t>(random.Next() % longest);
    for (int64_t j = i; j < i + run && j < n; ++j) {
      if (!eight_bit) {
        for (int channel = 0; channel < 3; ++channel) image.planes[channel * n + j] = random.Unit();
      }
    }
    i += run;
    eight_bit = !eight_bit;
  }
  return image;
}

class EightBitOnPath : public ::testing::TestWithParam<KernelPath> {
 protected:
  void SetUp() override {
    if (GetParam().path > cpu_path::BestPathForThisCpu()) GTEST_SKIP() << "path not on this CPU";
  }

  // The path's kernel against the table-free reference over the same powers.
  void ExpectReferenceBits(const Image& image, const std::string& what) {
    const int64_t n = image.n;
    std::vector<double> expected(3 * n, -12345.0), got(3 * n, -12345.0);
    ASSERT_EQ(reference_kernels::Ruvello<KernelPow>(image.planes.data(), expected.data(),
                                                    static_cast<int32_t>(n), 1),
              n);
    ASSERT_EQ(GetParam().ruvello(image.planes.data(), got.data(), n), n) << what;
    int64_t differing = 0;
    for (int64_t i = 0; i < 3 * n; ++i) {
      const bool same = std::isnan(expected[i]) ? BitsOf(got[i]) == 0x7FF8000000000000ull
                                                : BitsOf(got[i]) == BitsOf(expected[i]);
      if (!same && ++differing <= 5) {
        const int64_t pixel = i % n;
        ADD_FAILURE() << what << std::hexfloat << ", element " << i << " of pixel ("
                      << image.planes[pixel] << ", " << image.planes[n + pixel] << ", "
                      << image.planes[2 * n + pixel] << "): " << got[i] << " vs reference "
                      << expected[i];
      }
    }
    EXPECT_EQ(differing, 0) << what;
  }
};

TEST_P(EightBitOnPath, EightBitAndMixedImagesGiveTheReferenceBitsAtEverySize) {
  for (int64_t n = 1; n <= 70; ++n) {
    const std::string size = ", n = " + std::to_string(n);
    ExpectReferenceBits(EightBitImage(n, 10 + n), "8-bit" + size);
    ExpectReferenceBits(MixedImage(n, 20 + n, 8), "mixed" + size);
    ExpectReferenceBits(RunsImage(n, 30 + n, 9), "runs" + size);
  }
  const int64_t large = (int64_t(1) << 17) + 5;
  ExpectReferenceBits(EightBitImage(large, 1), "8-bit, large");
  ExpectReferenceBits(MixedImage(large, 2, 50), "mixed, one in 50, large");
  ExpectReferenceBits(MixedImage(large, 3, 5000), "mixed, one in 5000, large");
  // Runs longer than the longest wait between tries (256 registers).
  ExpectReferenceBits(RunsImage(large, 4, 5000), "runs, large");
}

// Whole registers of one special component beside 8-bit pixels: -0.0 takes
// level 0's entry (+0), where the step without the table gives -0.
TEST_P(EightBitOnPath, RegistersOfZerosOnesAndNegativeZerosGiveTheReferenceBits) {
  const double specials[] = {-0.0, 0.0, 1.0};
  for (double special : specials) {
    for (int channels = 1; channels < 8; ++channels) {
      Image image = EightBitImage(64, 7);
      for (int64_t i = 16; i < 48; ++i) {
        for (int channel = 0; channel < 3; ++channel) {
          if (channels & (1 << channel)) image.planes[channel * 64 + i] = special;
        }
      }
      const std::string name = std::signbit(special) ? "-0.0" : std::to_string(special);
      ExpectReferenceBits(image, name + " in channels " + std::to_string(channels));
    }
  }
}

INSTANTIATE_FOR_EACH_PATH(EightBitOnPath, fast_kernels::kKernelPaths);

}  // namespace
