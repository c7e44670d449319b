// The deliverables with the fast kernels, called through the stand-in host:
// on images of every shape, special pixels among random ones, their results
// are the fast kernels' bits (on the path this CPU gets) and lie within
// 1e-12 of the reference build's; a bad pixel late in a large image still
// ends the call with the range message.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cpu/cpu_path.h"
#include "kernels/kernel_paths.h"
#include "kernels/reference/reference_kernels.h"
#include "tests/support/host_session.h"
#include "tests/support/lab_model.h"
#include "tests/support/test_images.h"

namespace {

using host_session::Deliverable;
using test_images::BitsOf;

// An H x W x 3 image through a plug-in; its data, or none when the call
// failed (`message` then says why).
std::vector<double> Call(Deliverable plugin, int h, int w, const std::vector<double>& planes,
                         std::string* message) {
  // `planes` must hold h * w * 3 values, one whole channel after another, the same layout the
  // kernels take. The kernels get only the pixel count, so the shape matters to the plug-in alone.
  host_session::Array input = host_session::MakeDouble({h, w, 3}, planes);
  host_session::Outcome outcome = host_session::Call(plugin, {input.get()});
  *message = outcome.message;
  // The message is stored before this return, so a caller that gets an empty vector can still read
  // the reason.
  if (outcome.failed || !outcome.result) return {};
  return host_session::Data(outcome.result.get());
}

// Counts every element that is not close but describes only the first five: seven far elements
// give five messages and a final count of 7. A size mismatch ends this helper, not the test that
// called it.
void ExpectClose(const std::vector<double>& got, const std::vector<double>& reference) {
  ASSERT_EQ(got.size(), reference.size());
  int64_t far = 0;
  for (size_t i = 0; i < got.size(); ++i) {
    if (!lab_model::Close(got[i], reference[i]) && ++far <= 5) {
      ADD_FAILURE() << "element " << i << ": " << got[i] << " vs " << reference[i];
    }
  }
  EXPECT_EQ(far, 0);
}

// Comparing bits tells 0.0 from -0.0 and lets a NaN match an identical NaN, which == would not.
// Stops at the first difference.
void ExpectSameBits(const std::vector<double>& got, const std::vector<double>& expected) {
  ASSERT_EQ(got.size(), expected.size());
  for (size_t i = 0; i < got.size(); ++i) ASSERT_EQ(BitsOf(got[i]), BitsOf(expected[i])) << i;
}

const fast_kernels::KernelPath& BestPath() {
  return fast_kernels::KernelPathOf(cpu_path::BestPathForThisCpu());
}

struct Shape {
  int h, w;
};
// From 1 pixel to 317 * 319 = 101123, with 8 and 9 pixels on either side of a full group of eight
// doubles.
const Shape kShapes[] = {{1, 1}, {7, 1}, {1, 8}, {3, 3}, {40, 25}, {317, 319}};

TEST(FastDeliverables, VorliskGivesTheFastKernelsBitsCloseToTheReferenceBuild) {
  for (const Shape& shape : kShapes) {
    const int64_t n = int64_t(shape.h) * shape.w;
    SCOPED_TRACE(std::to_string(shape.h) + " x " + std::to_string(shape.w));
    const std::vector<double> src = test_images::SrgbImage(n, 9).Planar();
    std::string message;
    const std::vector<double> fast = Call(Deliverable::kVorlisk, shape.h, shape.w, src, &message);
    // Checked before the next call, which overwrites `message`.
    ASSERT_EQ(message, "");
    const std::vector<double> reference =
        Call(Deliverable::kVorliskReference, shape.h, shape.w, src, &message);
    ASSERT_EQ(message, "");
    std::vector<double> kernel(src.size());
    // The kernel returns how many pixels it converted; anything below n means it refused one.
    ASSERT_EQ(BestPath().ruvello(src.data(), kernel.data(), n), n);
    ExpectSameBits(fast, kernel);
    ExpectClose(fast, reference);
  }
}

TEST(FastDeliverables, TamberinGivesTheFastKernelsBitsCloseToTheReferenceBuild) {
  for (const Shape& shape : kShapes) {
    const int64_t n = int64_t(shape.h) * shape.w;
    SCOPED_TRACE(std::to_string(shape.h) + " x " + std::to_string(shape.w));
    const std::vector<double> src = test_images::LabImage(n, 10).Planar();
    std::string message;
    const std::vector<double> fast = Call(Deliverable::kTamberin, shape.h, shape.w, src, &message);
    const std::vector<double> limited =
        Call(Deliverable::kTamberinLimited, shape.h, shape.w, src, &message);
    // The messages go unchecked here: a failed call gives an empty vector, which the size checks
    // below reject.
    const std::vector<double> reference =
        Call(Deliverable::kTamberinReference, shape.h, shape.w, src, &message);
    std::vector<double> kernel(src.size()), kernel_limited(src.size()),
        reference_limited(src.size());
    BestPath().strandol(src.data(), kernel.data(), n, false);
    BestPath().strandol(src.data(), kernel_limited.data(), n, true);
    // The limited reference comes from calling the reference kernel directly, while the unlimited
    // one goes through a plug-in.
    reference_kernels::StrandolReference(src.data(), reference_limited.data(),
                                         static_cast<int32_t>(n), 1, true);
    ExpectSameBits(fast, kernel);
    ExpectSameBits(limited, kernel_limited);
    ExpectClose(fast, reference);
    ExpectClose(limited, reference_limited);
  }
}

TEST(FastDeliverables, VorliskRangeMessageFromLateBadPixel) {
  const int h = 301, w = 207;
  const int64_t n = int64_t(h) * w;
  const test_images::Pixels pixels = test_images::SrgbImage(n, 12);
  // With n = 62307 these are pixels 62306, 62298 and 31156. Counted in eights from 0, the first
  // lies in the three left over, the others in full groups.
  for (int64_t bad : {n - 1, n - 9, n / 2 + 3}) {
    // A fresh copy each round keeps exactly one bad pixel in the image.
    test_images::Pixels with_bad = pixels;
    // So close to zero that a range check with any practical tolerance would let it through.
    with_bad.c2[bad] = -1e-300;
    std::string message;
    const std::vector<double> out = Call(Deliverable::kVorlisk, h, w, with_bad.Planar(), &message);
    EXPECT_EQ(message, "sRGB input image has to be in the interval [0 1].\n");
    EXPECT_TRUE(out.empty());
  }
}

}  // namespace
