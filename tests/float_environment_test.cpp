// Whatever floating-point environment the host leaves the CPU in (directed
// rounding, flush-to-zero, denormals-are-zero, unmasked exceptions), a call
// converts as in the default environment, raises no signal, and gives the
// host its control register back exactly as it was, after a success and
// after a failure. Through the deliverable files, fast and reference build.
#include <stdint.h>
#include <xmmintrin.h>

#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/double_bits.h"
#include "support/host_session.h"

namespace host_session {
namespace {

// MXCSR: every exception masked, round to nearest, no FTZ or DAZ.
constexpr uint32_t kDefault = 0x1F80;
constexpr uint32_t kRoundDown = 1u << 13, kRoundUp = 2u << 13, kRoundTowardZero = 3u << 13;
constexpr uint32_t kFlushToZero = 1u << 15, kDenormalsAreZero = 1u << 6;
constexpr uint32_t kInvalidMask = 1u << 7, kDivideByZeroMask = 1u << 9, kOverflowMask = 1u << 10;
// A status flag the host has already raised (precision), which must survive.
constexpr uint32_t kPrecisionFlag = 1u << 5;

struct Environment {
  const char* name;
  uint32_t mxcsr;
};
const Environment kEnvironments[] = {
    {"upward", kDefault | kRoundUp},
    {"downward", kDefault | kRoundDown},
    {"toward zero", kDefault | kRoundTowardZero},
    {"flush-to-zero", kDefault | kFlushToZero},
    {"denormals-are-zero", kDefault | kDenormalsAreZero},
    {"flush-to-zero and denormals-are-zero", kDefault | kFlushToZero | kDenormalsAreZero},
    {"invalid, divide-by-zero, overflow unmasked",
     kDefault & ~(kInvalidMask | kDivideByZeroMask | kOverflowMask)},
    {"all of them", (kDefault | kRoundUp | kFlushToZero | kDenormalsAreZero) &
                        ~(kInvalidMask | kDivideByZeroMask | kOverflowMask)},
};

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// Random colours with NaN, subnormal, zero, threshold and extreme
// components among them; `size` pixels, planar.
std::vector<double> Srgb(int size, uint64_t seed) {
  const double specials[] = {kNaN, 0x1p-1074, 1e-310, 0.0, -0.0, 1.0, 0.03928, 1e-20};
  double_bits::Random random{seed};
  std::vector<double> planes(3 * size_t(size));
  for (double& c : planes) {
    c = random.Next() % 5 == 0 ? specials[random.Next() % 8] : random.Unit();
  }
  return planes;
}

std::vector<double> Lab(int size, uint64_t seed) {
  const double specials[] = {kNaN, 0x1p-1074, -1e-310, 0.0, 7.9996247999999985,
                             kInf, -kInf,     1e200,   -1e-5};
  double_bits::Random random{seed};
  std::vector<double> planes(3 * size_t(size));
  for (size_t i = 0; i < planes.size(); ++i) {
    const double scale = i < size_t(size) ? 1.0 : 2.0;  // a* and b* range wider
    planes[i] = random.Next() % 5 == 0 ? specials[random.Next() % 9]
                                       : scale * random.Uniform(-20, 120) - (scale - 1) * 70;
  }
  return planes;
}

struct CallCase {
  const char* name;
  bool forward;          // Vorlisk, else Tamberin
  std::vector<int> dims;
  std::vector<double> data;
  const char* message;   // "" for a successful call
};

std::vector<CallCase> Cases() {
  // Smaller than any vector register, then large enough for the vector
  // path with a tail.
  const int kSmall = 3, kLarge = 4099;
  std::vector<double> out_of_range = Srgb(kLarge, 3);
  out_of_range[3 * size_t(kLarge) - 1] = 1.5;  // B of the last pixel
  return {
      {"Vorlisk, small", true, {kSmall, 3}, Srgb(kSmall, 1), ""},
      {"Vorlisk, large", true, {kLarge, 1, 3}, Srgb(kLarge, 2), ""},
      {"Vorlisk, out of range at the last pixel", true, {kLarge, 1, 3}, out_of_range,
       "sRGB input image has to be in the interval [0 1].\n"},
      {"Tamberin, small", false, {kSmall, 3}, Lab(kSmall, 4), ""},
      {"Tamberin, large", false, {kLarge, 1, 3}, Lab(kLarge, 5), ""},
      {"Tamberin, wrong shape", false, {12, 4}, Lab(16, 6),
       "Lab input image has to be a [H, W, 3] matrix or a [H*W 3] matrix.\n"},
  };
}

struct Result {
  bool failed = false;
  std::string message;
  std::vector<double> data;
  uint32_t mxcsr_after = 0;
};

// One call with the host's MXCSR set to `mxcsr` just before it; the MXCSR
// is read right after it and the default put back before anything else.
Result CallIn(uint32_t mxcsr, Deliverable which, const mxArray* input) {
  const standin::Plugin& plugin = Load(which);
  const std::vector<const mxArray*> args = {input};
  _mm_setcsr(mxcsr);
  standin::CallOutcome call = plugin.Call(1, args);
  const uint32_t after = _mm_getcsr();
  _mm_setcsr(kDefault);
  Result result;
  result.failed = call.failed;
  result.message = call.message;
  result.mxcsr_after = after;
  if (!call.failed && call.results[0]) result.data = Data(call.results[0]);
  for (mxArray* array : call.results) {
    if (array) mxDestroyArray(array);
  }
  return result;
}

void ExpectSameBits(const std::vector<double>& got, const std::vector<double>& expected) {
  ASSERT_EQ(got.size(), expected.size());
  int64_t differing = 0;
  for (size_t i = 0; i < got.size(); ++i) {
    if (double_bits::BitsOf(got[i]) != double_bits::BitsOf(expected[i]) && ++differing <= 3) {
      ADD_FAILURE() << "element " << i << ": " << std::hexfloat << got[i] << " instead of "
                    << expected[i];
    }
  }
  EXPECT_EQ(differing, 0);
}

void CheckEveryEnvironment(Deliverable vorlisk, Deliverable tamberin) {
  for (const CallCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    Array input = MakeDouble(c.dims, c.data);
    const Deliverable which = c.forward ? vorlisk : tamberin;
    const Result expected = CallIn(kDefault, which, input.get());
    ASSERT_EQ(expected.message, c.message);
    ASSERT_EQ(expected.failed, c.message[0] != '\0');
    for (const Environment& environment : kEnvironments) {
      SCOPED_TRACE(environment.name);
      const uint32_t host = environment.mxcsr | kPrecisionFlag;
      const Result got = CallIn(host, which, input.get());
      EXPECT_EQ(got.mxcsr_after, host) << std::hex << "MXCSR 0x" << got.mxcsr_after
                                       << " after the call, 0x" << host << " before";
      EXPECT_EQ(got.failed, expected.failed);
      EXPECT_EQ(got.message, expected.message);
      ExpectSameBits(got.data, expected.data);
    }
  }
}

TEST(FloatEnvironmentTest, DeliverablesConvertAsInTheDefaultEnvironment) {
  CheckEveryEnvironment(Deliverable::kVorlisk, ShippedTamberin());
}

TEST(FloatEnvironmentTest, ReferenceBuildConvertsAsInTheDefaultEnvironment) {
  CheckEveryEnvironment(Deliverable::kVorliskReference, Deliverable::kTamberinReference);
}

}  // namespace
}  // namespace host_session
