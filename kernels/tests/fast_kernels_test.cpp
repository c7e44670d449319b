// The fast kernels on every path this CPU has, at kernel level:
// - the same bits as the scalar path, at every image size (vector tails);
// - within 1e-12 (relative, absolute below 1) of the platform-pow reference
//   kernels on every value, and equal to the reference kernels computed with
//   MPFR's correctly rounded pow on at least 99.99% of values;
// - Ruvello stops at the first bad pixel and returns its index, with every
//   earlier pixel written and no later one.
// The kernels are a plain library: no host is involved.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "cpu/cpu_path.h"
#include "kernels/conversion_constants.h"
#include "kernels/fast_kernels.h"
#include "kernels/kernel_entry.h"
#include "kernels/kernel_paths.h"
#include "kernels/reference/reference_kernels.h"
#include "powers/fixed_powers.h"
#include "tests/support/correctly_rounded_pow.h"
#include "tests/support/each_path.h"
#include "tests/support/lab_model.h"
#include "tests/support/test_images.h"
#include "tests/support/worst_images.h"

namespace {

using cpu_path::Path;
using fast_kernels::KernelPath;
using fast_kernels::KernelPathOf;
using test_images::BitsOf;
using test_images::Pixels;

// Runs three kernel variants over planar images and compares their output element by element,
// mostly bit for bit. RunFast calls the kernel table of a chosen CPU path, RunReference the
// reference kernels with a given pow, and both take their input from ImageFor or straight from
// test_images. The parameterised tests repeat for the paths in kKernelPaths, with the scalar path
// as the yardstick for bits and the reference kernels for accuracy. The two plain tests at the end
// check a stored constant and the public entry points. Buffers hold all of channel 0, then channel
// 1, then channel 2, so pixel i of channel k is element k * n + i.
enum class Kernel { kRuvello, kStrandol, kStrandolLimited };

// Resizes dst and fills it with -12345.0 before the call, so old contents of a reused vector
// cannot pass for output. The image must hold no pixel that Ruvello rejects, since the full count
// is asserted. ASSERT_EQ needs a void function, hence the result through a pointer; on failure it
// leaves only this helper, and the caller goes on.
void RunFast(Kernel kernel, Path path, const std::vector<double>& src, std::vector<double>* dst) {
  const int64_t n = static_cast<int64_t>(src.size() / 3);
  dst->assign(src.size(), -12345.0);
  const KernelPath& on = KernelPathOf(path);
  switch (kernel) {
    case Kernel::kRuvello: ASSERT_EQ(on.ruvello(src.data(), dst->data(), n), n); return;
    case Kernel::kStrandol: on.strandol(src.data(), dst->data(), n, false); return;
    case Kernel::kStrandolLimited: on.strandol(src.data(), dst->data(), n, true); return;
  }
}

// Pow is a template argument, so each choice of pow is its own instantiation of the reference
// kernels. They take two dimensions, and n by 1 treats the image as a single run of pixels.
template <reference_kernels::PowFunction Pow>
void RunReference(Kernel kernel, const std::vector<double>& src, std::vector<double>* dst) {
  const int32_t n = static_cast<int32_t>(src.size() / 3);
  dst->assign(src.size(), -12345.0);
  switch (kernel) {
    case Kernel::kRuvello:
      ASSERT_EQ(reference_kernels::Ruvello<Pow>(src.data(), dst->data(), n, 1), n);
      return;
    case Kernel::kStrandol:
      reference_kernels::Strandol<Pow>(src.data(), dst->data(), n, 1, false);
      return;
    case Kernel::kStrandolLimited:
      reference_kernels::Strandol<Pow>(src.data(), dst->data(), n, 1, true);
      return;
  }
}

// std::pow is an overload set; this wrapper is one plain function on doubles that can be named as
// a template argument.
double PlatformPow(double x, double y) { return std::pow(x, y); }

// An image of n pixels for the kernel: in range for Ruvello, any values for
// Strandol, special pixels among random ones (tests/support/test_images.h).
std::vector<double> ImageFor(Kernel kernel, int64_t n, uint64_t seed) {
  return kernel == Kernel::kRuvello ? test_images::SrgbImage(n, seed).Planar()
                                    : test_images::LabImage(n, seed).Planar();
}

const Kernel kKernels[] = {Kernel::kRuvello, Kernel::kStrandol, Kernel::kStrandolLimited};

class FastKernelsOnPath : public ::testing::TestWithParam<KernelPath> {
 protected:
  void SetUp() override {
    // Relies on the enumerators of Path being ordered so that a greater one needs more of the CPU.
    // A skip in SetUp keeps the test body from running, which would otherwise execute instructions
    // this CPU lacks.
    if (path() > cpu_path::BestPathForThisCpu()) GTEST_SKIP() << "path not on this CPU";
  }
  Path path() const { return GetParam().path; }
};

TEST_P(FastKernelsOnPath, SameBitsAsScalarPathAtEverySize) {
  for (Kernel kernel : kKernels) {
    SCOPED_TRACE("kernel " + std::to_string(static_cast<int>(kernel)));
    const std::vector<double> big = ImageFor(kernel, 200000, 7);
    std::vector<double> expected, got;
    RunFast(kernel, Path::kScalar, big, &expected);
    RunFast(kernel, path(), big, &got);
    ASSERT_EQ(got.size(), expected.size());
    int64_t differing = 0;
    const size_t n = big.size() / 3;
    for (size_t i = 0; i < got.size(); ++i) {
      if (BitsOf(got[i]) != BitsOf(expected[i]) && ++differing <= 5) {
        const size_t pixel = i % n;
        ADD_FAILURE() << std::hexfloat << "element " << i << " of pixel (" << big[pixel] << ", "
                      << big[n + pixel] << ", " << big[2 * n + pixel] << "): " << got[i]
                      << " vs scalar " << expected[i];
      }
    }
    EXPECT_EQ(differing, 0);
    // Every size up to a few vectors, so that each tail length occurs, each
    // with special pixels of its own.
    for (int64_t n = 1; n <= 40; ++n) {
      const std::vector<double> small = ImageFor(kernel, n, 100 + n);
      RunFast(kernel, Path::kScalar, small, &expected);
      RunFast(kernel, path(), small, &got);
      for (size_t i = 0; i < got.size(); ++i) {
        ASSERT_EQ(BitsOf(got[i]), BitsOf(expected[i])) << "n = " << n << ", element " << i;
      }
    }
  }
}

TEST_P(FastKernelsOnPath, CloseToPlatformPowAndEqualToCorrectlyRoundedPow) {
  for (Kernel kernel : kKernels) {
    SCOPED_TRACE("kernel " + std::to_string(static_cast<int>(kernel)));
    const std::vector<double> image = ImageFor(kernel, 20000, 11);
    std::vector<double> fast, platform, correct;
    RunFast(kernel, path(), image, &fast);
    RunReference<PlatformPow>(kernel, image, &platform);
    RunReference<CorrectlyRoundedPow>(kernel, image, &correct);
    int64_t equal_to_correct = 0, far = 0;
    for (size_t i = 0; i < fast.size(); ++i) {
      if (BitsOf(fast[i]) == BitsOf(correct[i]) ||
          (std::isnan(fast[i]) && std::isnan(correct[i]))) {
        ++equal_to_correct;
      }
      if (!lab_model::Close(fast[i], platform[i])) {
        if (++far <= 5) {
          ADD_FAILURE() << "element " << i << ": " << fast[i] << " vs platform " << platform[i];
        }
      }
    }
    EXPECT_EQ(far, 0);
    const double share = static_cast<double>(equal_to_correct) / fast.size();
    EXPECT_GE(share, 0.99999) << equal_to_correct << " of " << fast.size();
    RecordProperty("share_equal_to_correctly_rounded", std::to_string(share));
  }
}

// The worst images (tests/support/worst_images.h), whose registers take the
// powers' rare phases: NaN pixels beside ordinary ones, the double-double
// series, values the log-exp phase leaves undecided (to the phases behind
// it), in calls of 1 to 40 pixels (every route: three registers, one, a
// partial last register, a lone pixel) and of 1000: each value the
// reference kernel's with MPFR's correctly rounded pow.
TEST_P(FastKernelsOnPath, WorstImagesGiveTheCorrectlyRoundedBits) {
  struct Image {
    const char* name;
    Kernel kernel;
    std::vector<double> (*make)(int64_t n);
  };
  const Image images[] = {
      {"every 8th sRGB pixel NaN", Kernel::kRuvello,
       [](int64_t n) {
         return worst_images::EveryEighthPixelNaN(test_images::SrgbImage(n, 5).Planar(), n);
       }},
      {"every 8th L*a*b* pixel NaN", Kernel::kStrandol,
       [](int64_t n) {
         return worst_images::EveryEighthPixelNaN(test_images::LabImage(n, 5).Planar(), n);
       }},
      {"series values", Kernel::kRuvello, worst_images::SeriesSrgb},
      {"log-exp values with NaN", Kernel::kRuvello, worst_images::LogExpSrgbWithNaN},
      {"midpoint pixels", Kernel::kStrandol, worst_images::MidpointLab},
  };
  for (const Image& image : images) {
    for (int64_t n = 1; n <= 1000; n = n < 40 ? n + 1 : 1000) {
      SCOPED_TRACE(std::string(image.name) + ", n = " + std::to_string(n));
      const std::vector<double> src = image.make(n);
      std::vector<double> fast, correct;
      RunFast(image.kernel, path(), src, &fast);
      RunReference<CorrectlyRoundedPow>(image.kernel, src, &correct);
      for (size_t i = 0; i < fast.size(); ++i) {
        if (std::isnan(correct[i])) {
          ASSERT_EQ(BitsOf(fast[i]), 0x7FF8000000000000ull) << "element " << i;
        } else {
          ASSERT_EQ(BitsOf(fast[i]), BitsOf(correct[i])) << "element " << i;
        }
      }
      if (n == 1000) break;
    }
  }
}

TEST_P(FastKernelsOnPath, RuvelloStopsAtFirstBadPixelAfterWritingEveryEarlierOne) {
  // Past the first blocks of registers that the loop linearises before it
  // converts them (16 registers: 16 pixels on the scalar path, 64 on AVX2).
  const int64_t n = 150;
  const Pixels pixels = test_images::SrgbImage(n, 5);
  const double bad_values[] = {-0.1, std::nextafter(1.0, 2.0), INFINITY, -INFINITY};
  const int64_t positions[] = {0, 3, 7, 8, 15, 16, 31, 32, 36, 63, 64, 65, 127, 128, 149};
  int case_number = 0;
  for (int64_t position : positions) {
    for (int channel = 0; channel < 3; ++channel) {
      Pixels bad = pixels;
      std::vector<double>* plane[] = {&bad.c0, &bad.c1, &bad.c2};
      (*plane[channel])[position] = bad_values[case_number++ % 4];
      // A second bad pixel later on must not matter.
      if (position + 2 < n) bad.c1[position + 2] = 2.0;
      const std::vector<double> src = bad.Planar();
      std::vector<double> expected;
      RunFast(Kernel::kRuvello, Path::kScalar, pixels.Planar(), &expected);
      std::vector<double> dst(src.size(), -12345.0);
      const int64_t converted = GetParam().ruvello(src.data(), dst.data(), n);
      SCOPED_TRACE("bad pixel " + std::to_string(position) + ", channel " +
                   std::to_string(channel));
      ASSERT_EQ(converted, position);
      for (int64_t i = 0; i < n; ++i) {
        for (int k = 0; k < 3; ++k) {
          const double value = dst[k * n + i];
          if (i < position) {
            EXPECT_EQ(BitsOf(value), BitsOf(expected[k * n + i])) << "pixel " << i;
          } else {
            EXPECT_EQ(value, -12345.0) << "pixel " << i << " written after the bad pixel";
          }
        }
      }
    }
  }
}

INSTANTIATE_FOR_EACH_PATH(FastKernelsOnPath, fast_kernels::kKernelPaths);

// The inverse kernel holds the cube root of epsilon as a constant; it is what
// the power gives for 0.008856.
TEST(FastKernels, CompandingThresholdIsThePowerOfEpsilon) {
  const double epsilon = conversion_constants::kInverseEpsilon;
  double root = 0;
  fixed_powers::PowerPathOf(cpu_path::Path::kScalar)
      .apply(fixed_powers::FixedPower::kCompand, &epsilon, &root, 1);
  EXPECT_EQ(root, conversion_constants::kCompandingThreshold);
}

// What the plug-ins call: the best path of this CPU (that the answer is kept
// is checked by kernel_path_choice_test.cpp), a 1-pixel call on a path of
// its own; an empty image writes nothing, and any image gives the bits of
// the scalar path.
TEST(FastKernels, PublicKernelsMatchTheScalarPath) {
  EXPECT_EQ(fast_kernels::ChooseKernelPath(), cpu_path::BestPathForThisCpu());
  for (int32_t n : {1, 7, 8, 9, 1000}) {
    SCOPED_TRACE("n = " + std::to_string(n));
    const std::vector<double> rgb = ImageFor(Kernel::kRuvello, n, 3);
    std::vector<double> expected, got(rgb.size(), 0.0);
    RunFast(Kernel::kRuvello, Path::kScalar, rgb, &expected);
    EXPECT_EQ(conversion_kernels::Ruvello(rgb.data(), got.data(), n, 1), n);
    for (size_t i = 0; i < got.size(); ++i) ASSERT_EQ(BitsOf(got[i]), BitsOf(expected[i])) << i;
    const std::vector<double> lab = ImageFor(Kernel::kStrandol, n, 3);
    RunFast(Kernel::kStrandolLimited, Path::kScalar, lab, &expected);
    got.assign(lab.size(), 0.0);
    EXPECT_EQ(conversion_kernels::Strandol(lab.data(), got.data(), 1, n, true), n);
    for (size_t i = 0; i < got.size(); ++i) ASSERT_EQ(BitsOf(got[i]), BitsOf(expected[i])) << i;
  }
  double untouched[3] = {1, 2, 3};
  const double src[3] = {0.5, 0.5, 0.5};
  EXPECT_EQ(conversion_kernels::Ruvello(src, untouched, 0, 5), 0);
  EXPECT_EQ(conversion_kernels::Strandol(src, untouched, 3, 0, false), 0);
  EXPECT_EQ(untouched[0], 1);
  EXPECT_EQ(untouched[2], 3);
}

}  // namespace
