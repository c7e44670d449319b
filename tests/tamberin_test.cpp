// Tamberin's kernel through the deliverable, in every build the platform
// has: unlimited (the Linux deliverable) and limited to [0, 1] (the Windows
// and macOS deliverables, and on Linux a test variant of the same source).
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

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

class TamberinTest : public ::testing::TestWithParam<Deliverable> {
 protected:
  bool limited() const { return GetParam() == Deliverable::kTamberinLimited; }
  std::vector<Pixel> Tamberin(const std::vector<Pixel>& pixels) const {
    return Convert(GetParam(), pixels);
  }
  void ExpectPrinted(const Pixel& lab, const char* const (&rgb)[3]) const {
    SCOPED_TRACE(::testing::PrintToString(lab));
    const std::vector<Pixel> out = Tamberin({lab});
    ASSERT_EQ(out.size(), 1u);
    for (int k = 0; k < 3; ++k) EXPECT_TRUE(MatchesPrinted(out[0][k], rgb[k]));
  }
};

TEST_P(TamberinTest, PublishedColours) {
  const char* const black[3] = {"0", "0", "0"};
  const char* const mid[3] = {"0.466270", "0.466342", "0.466342"};
  ExpectPrinted({50, 0, 0}, mid);
  ExpectPrinted({0, 0, 0}, black);
  if (limited()) {
    const char* const white[3] = {"0.999885", "1", "1"};
    const char* const ones[3] = {"1", "1", "1"};
    ExpectPrinted({100, 0, 0}, white);
    ExpectPrinted({-10, 0, 0}, black);
    ExpectPrinted({120, 0, 0}, ones);
  } else {
    const char* const white[3] = {"0.999885", "1.0000311", "1.0000308"};
    const char* const below[3] = {"-0.142994", "-0.143041", "-0.143041"};
    const char* const above[3] = {"1.231934", "1.232112", "1.232112"};
    ExpectPrinted({100, 0, 0}, white);
    ExpectPrinted({-10, 0, 0}, below);
    ExpectPrinted({120, 0, 0}, above);
  }
}

TEST_P(TamberinTest, BlackIsExactlyZeroAndLimitsAreExact) {
  const std::vector<Pixel> out = Tamberin({{0, 0, 0}, {120, 0, 0}, {-10, 0, 0}});
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out[0], (Pixel{0, 0, 0}));
  if (limited()) {
    EXPECT_EQ(out[1], (Pixel{1, 1, 1}));
    EXPECT_EQ(out[2], (Pixel{0, 0, 0}));
  }
}

// The branch a value takes: the result equals the formulas with the
// expected branch and not the other, which differs measurably there.
void ExpectBranch(Deliverable which, const Pixel& lab, const lab_model::InverseThresholds& expected,
                  const lab_model::InverseThresholds& other, bool limited) {
  const Pixel want = lab_model::Inverse(lab, limited, expected);
  const Pixel not_want = lab_model::Inverse(lab, limited, other);
  ASSERT_FALSE(lab_model::Close(want, not_want)) << "branches agree here";
  const std::vector<Pixel> out = Convert(which, {lab});
  ASSERT_EQ(out.size(), 1u);
  EXPECT_TRUE(lab_model::Close(out[0], want)) << ::testing::PrintToString(out[0]);
}

TEST_P(TamberinTest, LightnessThresholdIsTheProductOfTheTwoDecimals) {
  const double threshold = 7.9996247999999985;
  ASSERT_EQ(threshold, 0.008856 * 903.3);
  lab_model::InverseThresholds linear, power;
  power.lightness = nextafter(threshold, 0.0);
  // With a* = b* = 0 the two candidates differ only in Y's branch.
  ExpectBranch(GetParam(), {threshold, 0, 0}, linear, power, limited());
  const double above = nextafter(threshold, 100.0);
  linear.lightness = above;
  power.lightness = threshold;
  ExpectBranch(GetParam(), {above, 0, 0}, power, linear, limited());
}

// An a* (or b*) that puts fx (or fz) exactly on the companding threshold
// for the given lightness.
double OnCompandingThreshold(double Ls, bool for_fx) {
  const double threshold = 0.20689303442296383;
  const double fy = (Ls + 16) / 116;
  auto f = [&](double v) { return for_fx ? fy + v / 500 : fy - v / 200; };
  double v = for_fx ? (threshold - fy) * 500 : (fy - threshold) * 200;
  for (int step = 0; step < 1000 && f(v) != threshold; ++step) {
    const bool grow = (f(v) < threshold) == for_fx;
    v = nextafter(v, grow ? kInf : -kInf);
  }
  return v;
}

TEST_P(TamberinTest, CompandingThresholdTakesTheLinearBranch) {
  ASSERT_EQ(pow(0.008856, 0.3333333333333333), 0.20689303442296383);
  const double Ls = 20;
  for (bool for_fx : {true, false}) {
    SCOPED_TRACE(for_fx ? "fx" : "fz");
    const double v = OnCompandingThreshold(Ls, for_fx);
    const Pixel lab = for_fx ? Pixel{Ls, v, 0} : Pixel{Ls, 0, v};
    lab_model::InverseThresholds linear, power;
    power.companding = nextafter(0.20689303442296383, 0.0);
    ExpectBranch(GetParam(), lab, linear, power, limited());
  }
}

// An (L*, a*, 0) whose linear red is exactly `target`, found among small
// a* and the L* around the crossing. Every branch before the encoding is
// linear there, so no power enters and the search is exact.
Pixel WithLinearRed(double target) {
  for (int j = 0; j < 400; ++j) {
    const double a = (j % 2 ? -1 : 1) * (j / 2) * 1e-13;
    auto red = [a](double Ls) { return lab_model::InverseLinear({Ls, a, 0})[0]; };
    // Red is affine in L* on this stretch: start from the affine solution.
    double Ls = (target - red(0)) / (red(1) - red(0));
    for (int step = 0; step < 100; ++step) {
      if (red(Ls) == target) return {Ls, a, 0};
      Ls = nextafter(Ls, red(Ls) < target ? 100.0 : 0.0);
    }
  }
  return {kNaN, kNaN, kNaN};
}

TEST_P(TamberinTest, EncodingThresholdTakesTheLinearSegment) {
  const double threshold = 0.0031308;
  const Pixel lab = WithLinearRed(threshold);
  ASSERT_EQ(lab_model::InverseLinear(lab)[0], threshold);
  lab_model::InverseThresholds linear, power;
  power.encoding = nextafter(threshold, 0.0);
  ExpectBranch(GetParam(), lab, linear, power, limited());
  // One ulp above takes the power branch.
  const double next = nextafter(threshold, 1.0);
  const Pixel above = WithLinearRed(next);
  ASSERT_EQ(lab_model::InverseLinear(above)[0], next);
  lab_model::InverseThresholds linear_above;
  linear_above.encoding = next;
  ExpectBranch(GetParam(), above, linear, linear_above, limited());
}

TEST_P(TamberinTest, NaNInOneChannelMakesTheWholePixelNaN) {
  for (int channel = 0; channel < 3; ++channel) {
    Pixel lab{50, 10, -10};
    lab[channel] = kNaN;
    const std::vector<Pixel> out = Tamberin({lab});
    ASSERT_EQ(out.size(), 1u);
    for (int k = 0; k < 3; ++k) EXPECT_TRUE(isnan(out[0][k])) << channel << " " << k;
  }
}

TEST_P(TamberinTest, InfiniteLightnessGivesNaN) {
  const std::vector<Pixel> out = Tamberin({{kInf, 0, 0}, {-kInf, 5, -5}});
  ASSERT_EQ(out.size(), 2u);
  for (const Pixel& rgb : out)
    for (double v : rgb) EXPECT_TRUE(isnan(v));
}

TEST_P(TamberinTest, AgreesWithTheFormulasOverAWideRange) {
  std::vector<Pixel> pixels;
  for (double Ls = -20; Ls <= 140; Ls += 10)
    for (double a = -150; a <= 150; a += 25)
      for (double b = -150; b <= 150; b += 25) pixels.push_back({Ls, a, b});
  pixels.push_back({1e300, 0, 0});  // cubes overflow to infinity
  pixels.push_back({0, 1e300, -1e300});
  for (double special : {kInf, -kInf, -0.0}) {
    pixels.push_back({50, special, 0});
    pixels.push_back({50, 0, special});
    pixels.push_back({special, 0, 0});
  }
  const std::vector<Pixel> out = Tamberin(pixels);
  ASSERT_EQ(out.size(), pixels.size());
  for (size_t i = 0; i < pixels.size(); ++i) {
    ASSERT_TRUE(lab_model::Close(out[i], lab_model::Inverse(pixels[i], limited())))
        << ::testing::PrintToString(pixels[i]) << " -> " << ::testing::PrintToString(out[i]);
    if (limited()) {
      for (double v : out[i]) EXPECT_TRUE(isnan(v) || (v >= 0 && v <= 1)) << v;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EveryBuild, TamberinTest, ::testing::ValuesIn(TamberinBuilds()),
                         [](const auto& info) { return std::string(Name(info.param)); });

}  // namespace
}  // namespace host_session
