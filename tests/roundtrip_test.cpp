// sRGB through Vorlisk and back through Tamberin. The two directions use
// different forms of the CIE constants, so the round trip is close to, but
// not exactly, the identity.
#include <math.h>

#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/host_session.h"
#include "tests/support/printed_value.h"

namespace host_session {
namespace {

std::vector<Pixel> RoundTrip(Deliverable back, const std::vector<Pixel>& rgb) {
  return Convert(back, Convert(Deliverable::kVorlisk, rgb));
}

// Back through every Tamberin build the platform has.
class RoundTripTest : public ::testing::TestWithParam<Deliverable> {};

TEST_P(RoundTripTest, WhiteAndBlack) {
  const std::vector<Pixel> back = RoundTrip(GetParam(), {{1, 1, 1}, {0, 0, 0}});
  ASSERT_EQ(back.size(), 2u);
  EXPECT_TRUE(MatchesPrinted(back[0][1], "0.9999903"));
  if (GetParam() == Deliverable::kTamberinLimited) {
    EXPECT_EQ(back[0][0], 1.0);
    EXPECT_EQ(back[0][2], 1.0);
    EXPECT_EQ(back[1], (Pixel{0, 0, 0}));
  } else {
    EXPECT_TRUE(MatchesPrinted(back[0][0], "1.0000055"));
    EXPECT_TRUE(MatchesPrinted(back[0][2], "1.0000797"));
    for (double v : back[1]) EXPECT_TRUE(MatchesPrinted(v, "-8e-10")) << v;
  }
}

TEST_P(RoundTripTest, RandomColoursComeBackClose) {
  std::mt19937_64 random(20261218);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  std::vector<Pixel> rgb(20000);
  for (Pixel& p : rgb) p = {unit(random), unit(random), unit(random)};
  const std::vector<Pixel> back = RoundTrip(GetParam(), rgb);
  ASSERT_EQ(back.size(), rgb.size());
  double worst = 0;
  for (size_t i = 0; i < rgb.size(); ++i)
    for (int k = 0; k < 3; ++k) worst = fmax(worst, fabs(back[i][k] - rgb[i][k]));
  // Under half an 8-bit step (1/255) at worst, which is reached in a
  // channel near zero beside saturated ones; yet never exact, since the two
  // directions' constants differ.
  EXPECT_LT(worst, 2e-3);
  EXPECT_GT(worst, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(EveryBuild, RoundTripTest, ::testing::ValuesIn(TamberinBuilds()),
                         [](const auto& info) { return std::string(Name(info.param)); });

}  // namespace
}  // namespace host_session
