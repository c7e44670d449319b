// The deliverables with the fast kernels, called through the stand-in host:
// their results are the fast kernels' bits (on the path this CPU gets) and
// lie within 1e-12 of the reference build's; a bad pixel late in a large
// image still ends the call with the range message.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "cpu_path.h"
#include "fast_kernels.h"
#include "reference_kernels.h"
#include "standin/loader.h"
#include "standin/mx.h"
#include "test_images.h"

namespace {

using test_images::BitsOf;

// Each member loads its plug-in as it is constructed, from a directory macro that the build
// defines as a string literal. The same two plug-ins appear in up to three builds: fast, fast with
// limiting (Tamberin alone) and reference.
struct Loaded {
  standin::Plugin fast_vorlisk{DELIVERABLE_DIR "/Vorlisk.mexa64"};
  standin::Plugin fast_tamberin{DELIVERABLE_DIR "/Tamberin.mexa64"};
  standin::Plugin fast_tamberin_limited{LIMITED_VARIANT_DIR "/Tamberin.mexa64"};
  standin::Plugin reference_vorlisk{REFERENCE_VARIANT_DIR "/Vorlisk.mexa64"};
  standin::Plugin reference_tamberin{REFERENCE_VARIANT_DIR "/Tamberin.mexa64"};
};

// The local static loads the plug-ins on the first call, inside a running test, and keeps one set
// for every later one.
const Loaded& Plugins() {
  static const Loaded plugins;
  return plugins;
}

// Calls a plug-in on an H x W x 3 image; returns its data ("" message) or
// the message it ended with.
std::vector<double> Call(const standin::Plugin& plugin, int h, int w,
                         const std::vector<double>& planes, std::string* message) {
  // EXPECT_ rather than ASSERT_, whose bare return does not compile in a function that returns a
  // value.
  EXPECT_TRUE(plugin.loaded()) << plugin.error();
  const int dims[3] = {h, w, 3};
  // Arrays are column-major, so an h x w x 3 array is three planes of h * w values, the layout of
  // `planes`. The copy takes its length from `planes`, which must therefore hold exactly 3 * h * w
  // values.
  mxArray* input = standin_CreateArray(6 /* double */, 3, dims, 0);
  memcpy(mxGetPr(input), planes.data(), planes.size() * sizeof(double));
  standin::CallOutcome outcome = plugin.Call(1, {input});
  mxDestroyArray(input);
  *message = outcome.message;
  std::vector<double> data;
  // A failed call, or one without a first result, leaves `data` empty. The values are copied out
  // because the results are destroyed below.
  if (!outcome.failed && outcome.results[0]) {
    const double* p = mxGetPr(outcome.results[0]);
    data.assign(p, p + planes.size());
  }
  for (mxArray* result : outcome.results) {
    if (result) mxDestroyArray(result);
  }
  return data;
}

// The tolerance is relative above 1 and absolute below: a reference of 50 allows 5e-11, one of
// 0.01 allows 1e-12.
void ExpectClose(const std::vector<double>& got, const std::vector<double>& reference) {
  ASSERT_EQ(got.size(), reference.size());
  int64_t far = 0;
  for (size_t i = 0; i < got.size(); ++i) {
    if (std::isnan(got[i]) && std::isnan(reference[i])) continue;
    const double tolerance = 1e-12 * std::max(1.0, std::fabs(reference[i]));
    // Equal infinities pass by the first comparison, as their difference is NaN. The negated <=
    // counts a NaN on one side only as far.
    if (!(got[i] == reference[i]) && !(std::fabs(got[i] - reference[i]) <= tolerance)) {
      if (++far <= 5) ADD_FAILURE() << "element " << i << ": " << got[i] << " vs " << reference[i];
    }
  }
  EXPECT_EQ(far, 0);
}

// Unlike ==, comparing bits tells -0.0 from 0.0 and lets a NaN match the same NaN.
void ExpectSameBits(const std::vector<double>& got, const std::vector<double>& expected) {
  ASSERT_EQ(got.size(), expected.size());
  for (size_t i = 0; i < got.size(); ++i) ASSERT_EQ(BitsOf(got[i]), BitsOf(expected[i])) << i;
}

struct Shape {
  int h, w;
};
// 1, 7, 8, 9, 1000 and 101123 pixels: sizes just around a multiple of eight, and a large odd one.
const Shape kShapes[] = {{1, 1}, {7, 1}, {1, 8}, {3, 3}, {40, 25}, {317, 319}};

TEST(FastDeliverables, VorliskGivesTheFastKernelsBitsCloseToTheReferenceBuild) {
  for (const Shape& shape : kShapes) {
    const int64_t n = int64_t(shape.h) * shape.w;
    test_images::Pixels pixels = test_images::SrgbPixels(n, 9);
    // Each channel must have exactly n values for the planes to fit the shape given to Call.
    pixels.c0.resize(n), pixels.c1.resize(n), pixels.c2.resize(n);
    const std::vector<double> src = pixels.Planar();
    std::string message;
    const std::vector<double> fast = Call(Plugins().fast_vorlisk, shape.h, shape.w, src, &message);
    ASSERT_EQ(message, "");
    const std::vector<double> reference =
        Call(Plugins().reference_vorlisk, shape.h, shape.w, src, &message);
    ASSERT_EQ(message, "");
    std::vector<double> kernel(src.size());
    // The kernel runs directly on the path the plug-in should choose, so a wrong choice or a
    // mishandled array shows as differing bits.
    fast_kernels::RuvelloOnPath(cpu_path::BestPathForThisCpu(), src.data(), kernel.data(), n);
    ExpectSameBits(fast, kernel);
    ExpectClose(fast, reference);
  }
}

TEST(FastDeliverables, TamberinGivesTheFastKernelsBitsCloseToTheReferenceBuild) {
  for (const Shape& shape : kShapes) {
    const int64_t n = int64_t(shape.h) * shape.w;
    test_images::Pixels pixels = test_images::LabPixels(n, 10);
    pixels.c0.resize(n), pixels.c1.resize(n), pixels.c2.resize(n);
    const std::vector<double> src = pixels.Planar();
    std::string message;
    const std::vector<double> fast = Call(Plugins().fast_tamberin, shape.h, shape.w, src, &message);
    const std::vector<double> limited =
        Call(Plugins().fast_tamberin_limited, shape.h, shape.w, src, &message);
    const std::vector<double> reference =
        Call(Plugins().reference_tamberin, shape.h, shape.w, src, &message);
    // No reference plug-in is loaded for the limited build, so its reference values come from the
    // reference kernel itself, called with limiting on.
    std::vector<double> kernel(src.size()), kernel_limited(src.size()), reference_limited(src.size());
    const cpu_path::Path best = cpu_path::BestPathForThisCpu();
    fast_kernels::StrandolOnPath(best, src.data(), kernel.data(), n, false);
    fast_kernels::StrandolOnPath(best, src.data(), kernel_limited.data(), n, true);
    reference_kernels::StrandolReference(src.data(), reference_limited.data(), static_cast<int32_t>(n),
                                         1, true);
    ExpectSameBits(fast, kernel);
    ExpectSameBits(limited, kernel_limited);
    ExpectClose(fast, reference);
    ExpectClose(limited, reference_limited);
  }
}

TEST(FastDeliverables, VorliskRangeMessageFromLateBadPixel) {
  const int h = 301, w = 207;
  const int64_t n = int64_t(h) * w;
  test_images::Pixels pixels = test_images::SrgbPixels(n, 12);
  pixels.c0.resize(n), pixels.c1.resize(n), pixels.c2.resize(n);
  // Of 62307 pixels, the bad one is 62306, 62298 or 31156: in the last three, which do not fill a
  // register of four, in a full register near the end, and past the middle.
  for (int64_t bad : {n - 1, n - 9, n / 2 + 3}) {
    test_images::Pixels with_bad = pixels;
    // The copy keeps one bad pixel per case. The value is barely negative, so a range check with
    // any slack would let it through.
    with_bad.c2[bad] = -1e-300;
    std::string message;
    const std::vector<double> out = Call(Plugins().fast_vorlisk, h, w, with_bad.Planar(), &message);
    EXPECT_EQ(message, "sRGB input image has to be in the interval [0 1].\n");
    EXPECT_TRUE(out.empty());
  }
}

}  // namespace
