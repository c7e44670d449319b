// Vorlisk's kernel through the deliverable: published colours, the branch
// thresholds and their neighbours, the range check and special values.
#include <math.h>

#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/host_session.h"
#include "tests/support/lab_model.h"
#include "tests/support/printed_value.h"

namespace host_session {
namespace {

// Accepted values are expected to give an empty message and rejected ones this whole text,
// including its final newline.
const char kRangeMessage[] = "sRGB input image has to be in the interval [0 1].\n";
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// Each call here is expected to succeed with one Lab pixel per input pixel, in input order. Tests
// that expect a range failure go through MessageFor or ExpectFailedCall instead.
std::vector<Pixel> Vorlisk(const std::vector<Pixel>& pixels) {
  return Convert(Deliverable::kVorlisk, pixels);
}

TEST(VorliskTest, PublishedColours) {
  // The expected Lab values stay as text because their printed precision varies: a double literal
  // would drop the final zero of "53.3890", while MatchesPrinted receives the digits as written.
  struct Case {
    Pixel rgb;
    const char* lab[3];
  };
  const Case cases[] = {
      {{0, 0, 0}, {"-5.6e-8", "0", "0"}},
      {{1, 1, 1}, {"100.0000000", "0.0175359", "-0.0061222"}},
      {{0.5, 0.5, 0.5}, {"53.3890", "0.0104896", "-0.0036622"}},
      {{1, 0, 0}, {"53.2329", "80.1186", "67.2212"}},
      {{0, 1, 0}, {"87.7370", "-86.1758", "83.1832"}},
      {{0, 0, 1}, {"32.3026", "79.2037", "-107.8596"}},
  };
  std::vector<Pixel> inputs;
  for (const Case& c : cases) inputs.push_back(c.rgb);
  const std::vector<Pixel> lab = Vorlisk(inputs);
  // The loop below pairs lab[i] with cases[i], so a short result has to stop the test before
  // anything is indexed.
  ASSERT_EQ(lab.size(), inputs.size());
  for (size_t i = 0; i < inputs.size(); ++i) {
    SCOPED_TRACE(::testing::PrintToString(inputs[i]));
    for (int k = 0; k < 3; ++k) EXPECT_TRUE(MatchesPrinted(lab[i][k], cases[i].lab[k]));
  }
  // Black's chroma is exactly zero: all three companded values are equal.
  EXPECT_EQ(lab[0][1], 0.0);
  EXPECT_EQ(lab[0][2], 0.0);
}

// A value at a threshold takes the linear branch and the next double above
// it takes the power branch; the two branches differ measurably there, so
// the test sees which one the kernel took.
void ExpectBranch(const Pixel& rgb, bool linear, lab_model::ForwardThresholds at_value,
                  lab_model::ForwardThresholds just_below) {
  // The same pixel goes through the model twice, with thresholds that force opposite branches. The
  // argument linear then says which of the two results the kernel has to match.
  const Pixel linear_branch = lab_model::Forward(rgb, at_value);
  const Pixel power_branch = lab_model::Forward(rgb, just_below);
  // If both branches gave close results, the final check would pass whichever one the kernel took.
  // A failed ASSERT leaves only this helper, so the calling test goes on to its next case.
  ASSERT_FALSE(lab_model::Close(linear_branch, power_branch)) << "branches agree here";
  const std::vector<Pixel> lab = Vorlisk({rgb});
  ASSERT_EQ(lab.size(), 1u);
  EXPECT_TRUE(lab_model::Close(lab[0], linear ? linear_branch : power_branch))
      << ::testing::PrintToString(lab[0]);
}

TEST(VorliskTest, TransferThresholdTakesTheLinearSegment) {
  const double threshold = 0.03928;
  const double above = nextafter(threshold, 1.0);
  for (int channel = 0; channel < 3; ++channel) {
    SCOPED_TRACE("channel " + std::to_string(channel));
    // The other two channels stay at 0.5, far above the threshold, so only the channel under test
    // changes branch between the two models.
    Pixel at{0.5, 0.5, 0.5};
    Pixel next = at;
    at[channel] = threshold;
    next[channel] = above;
    lab_model::ForwardThresholds forced_linear, forced_power;
    forced_linear.transfer = threshold;
    forced_power.transfer = nextafter(threshold, 0.0);
    ExpectBranch(at, true, forced_linear, forced_power);
    // For the upper neighbour both thresholds move up one double: a cutoff equal to the value
    // still counts it as linear, and 0.03928 itself now lies just below it and forces the power
    // branch.
    forced_linear.transfer = above;
    forced_power.transfer = threshold;
    ExpectBranch(next, false, forced_linear, forced_power);
    Pixel below = at;
    below[channel] = nextafter(threshold, 0.0);
    forced_linear.transfer = below[channel];
    forced_power.transfer = nextafter(below[channel], 0.0);
    ExpectBranch(below, true, forced_linear, forced_power);
  }
}

TEST(VorliskTest, CompandingThresholdTakesTheLinearSegment) {
  // A green value whose Y (0.7152 times its linear value) is exactly the
  // threshold: search the doubles around the analytic solution.
  const double epsilon = 0.00885645168;
  // With red and blue at zero, Y depends on green alone. Only the power form of the transfer is
  // needed, because the green found is about 0.114, well above 0.03928.
  auto luminance = [](double green) { return 0.7152 * pow((green + 0.055) / 1.055, 2.4); };
  double green = 1.055 * pow(epsilon / 0.7152, 1 / 2.4) - 0.055;
  // Rounding can leave the analytic solution a few doubles off, so the search moves one double at
  // a time towards the threshold. The step limit ends a search that never hits it, and the ASSERT
  // below then reports that.
  for (int step = 0; step < 100000 && luminance(green) != epsilon; ++step) {
    green = nextafter(green, luminance(green) < epsilon ? 1.0 : 0.0);
  }
  ASSERT_EQ(luminance(green), epsilon);
  lab_model::ForwardThresholds forced_linear, forced_power;
  forced_power.epsilon = nextafter(epsilon, 0.0);
  ExpectBranch({0, green, 0}, true, forced_linear, forced_power);

  // Neighbouring greens can round to the same luminance, so a single nextafter might still sit on
  // the threshold. The walk stops at the first green whose Y is really larger.
  double next = green;
  while (luminance(next) == epsilon) next = nextafter(next, 1.0);
  forced_linear.epsilon = luminance(next);
  forced_power.epsilon = epsilon;
  ExpectBranch({0, next, 0}, false, forced_linear, forced_power);
}

TEST(VorliskTest, RangeIsCheckedInEveryChannel) {
  // NaN passes the range check and negative zero counts as zero. The rejected list holds the
  // closest doubles outside the interval on both sides, so a check with any tolerance would fail
  // here.
  const double accepted[] = {0.0, -0.0, 1.0, kNaN};
  const double rejected[] = {-0.1, nextafter(1.0, 2.0), -std::numeric_limits<double>::denorm_min(),
                             kInf, -kInf};
  for (int channel = 0; channel < 3; ++channel) {
    for (double value : accepted) {
      Pixel pixel{0.2, 0.4, 0.6};
      pixel[channel] = value;
      EXPECT_EQ(MessageFor(Deliverable::kVorlisk, {pixel}), "")
          << "channel " << channel << " value " << value;
    }
    for (double value : rejected) {
      Pixel pixel{0.2, 0.4, 0.6};
      pixel[channel] = value;
      EXPECT_EQ(MessageFor(Deliverable::kVorlisk, {pixel}), kRangeMessage)
          << "channel " << channel << " value " << value;
    }
  }
}

TEST(VorliskTest, NegativeZeroConvertsAsZero) {
  const std::vector<Pixel> lab = Vorlisk({{-0.0, -0.0, -0.0}, {0, 0, 0}});
  ASSERT_EQ(lab.size(), 2u);
  EXPECT_EQ(lab[0], lab[1]);
}

TEST(VorliskTest, NaNInOneChannelMakesTheWholePixelNaN) {
  for (int channel = 0; channel < 3; ++channel) {
    Pixel pixel{0.2, 0.4, 0.6};
    pixel[channel] = kNaN;
    // The ordinary second pixel shows that a NaN does not spread to the pixel after it.
    const std::vector<Pixel> lab = Vorlisk({pixel, {0.2, 0.4, 0.6}});
    ASSERT_EQ(lab.size(), 2u);
    for (int k = 0; k < 3; ++k) EXPECT_TRUE(isnan(lab[0][k])) << channel << " " << k;
    for (int k = 0; k < 3; ++k) EXPECT_FALSE(isnan(lab[1][k]));
  }
}

TEST(VorliskTest, ARangeFailureAnywhereEndsTheCallAndDisposesOfTheResult) {
  const size_t n = 1000;
  // The bad pixel is placed at 0, 500 and 999, so a check that skipped the first or last pixel, or
  // stopped early, would be noticed.
  for (size_t bad : {size_t(0), n / 2, n - 1}) {
    std::vector<Pixel> pixels(n, Pixel{0.3, 0.6, 0.9});
    pixels[bad][2] = 1.5;
    SCOPED_TRACE("bad pixel " + std::to_string(bad));
    Array input = MakePixelList(pixels);
    ExpectFailedCall(Deliverable::kVorlisk, {input.get()}, kRangeMessage,
                     /*arrays_created=*/1);
  }
}

TEST(VorliskTest, AgreesWithTheFormulasAcrossTheCube) {
  std::vector<Pixel> pixels;
  // Seventeen steps give multiples of 1/16, which doubles hold exactly, so the grid reaches 0 and
  // 1 without rounding past the accepted range. That makes 4913 pixels.
  const int steps = 17;
  for (int r = 0; r < steps; ++r)
    for (int g = 0; g < steps; ++g)
      for (int b = 0; b < steps; ++b)
        pixels.push_back({r / double(steps - 1), g / double(steps - 1), b / double(steps - 1)});
  const std::vector<Pixel> lab = Vorlisk(pixels);
  ASSERT_EQ(lab.size(), pixels.size());
  for (size_t i = 0; i < pixels.size(); ++i) {
    ASSERT_TRUE(lab_model::Close(lab[i], lab_model::Forward(pixels[i])))
        << ::testing::PrintToString(pixels[i]);
  }
}

TEST(VorliskTest, AnImageIsConvertedPixelByPixel) {
  // A 2 x 2 image, planar and column-major, against its pixels one by one.
  const std::vector<double> planar = {0.1, 0.2, 0.3, 0.4,    // R
                                      0.5, 0.6, 0.7, 0.8,    // G
                                      0.9, 1.0, 0.0, 0.05};  // B
  Array image = MakeDouble({2, 2, 3}, planar);
  Outcome outcome = Call(Deliverable::kVorlisk, {image.get()});
  ASSERT_FALSE(outcome.failed) << outcome.message;
  const std::vector<double> data = Data(outcome.result.get());
  for (int i = 0; i < 4; ++i) {
    // Pixel i takes its channels from offsets i, 4 + i and 8 + i, so pixel 1 is (0.2, 0.6, 1.0).
    // The comparison has no tolerance: an image and a single pixel must give equal doubles.
    const Pixel expected = Vorlisk({{planar[i], planar[4 + i], planar[8 + i]}})[0];
    EXPECT_EQ((Pixel{data[i], data[4 + i], data[8 + i]}), expected) << "pixel " << i;
  }
}

}  // namespace
}  // namespace host_session
