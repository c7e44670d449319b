// Whatever floating-point environment the host leaves the CPU in (directed
// rounding, flush-to-zero, denormals-are-zero or default NaNs, traps or
// unmasked exceptions), a call converts as in the default environment,
// raises no signal, and gives the host its control register (and on 64-bit
// Arm its status register) back exactly as it was, after a success and after
// a failure. Through the deliverable files, fast and reference build.
#include <stdint.h>
#if defined(__x86_64__) || defined(_M_X64)
#include <xmmintrin.h>
#endif

#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/double_bits.h"
#include "tests/support/host_session.h"

namespace host_session {
namespace {

// The registers a host can leave in any state: the control register, and
// the status register where it is a register of its own.
struct Registers {
  uint64_t control;
  uint64_t status;
  bool operator==(const Registers& other) const {
    return control == other.control && status == other.status;
  }
};

#if defined(__x86_64__) || defined(_M_X64)
// MXCSR, whose status flags stand beside the controls: every exception
// masked, round to nearest, no FTZ or DAZ.
constexpr uint32_t kDefaultMxcsr = 0x1F80;
constexpr uint32_t kRoundDown = 1u << 13, kRoundUp = 2u << 13, kRoundTowardZero = 3u << 13;
constexpr uint32_t kFlushToZero = 1u << 15, kDenormalsAreZero = 1u << 6;
constexpr uint32_t kInvalidMask = 1u << 7, kDivideByZeroMask = 1u << 9, kOverflowMask = 1u << 10;
// A status flag the host has already raised (precision), which must survive.
constexpr uint32_t kPrecisionFlag = 1u << 5;

Registers Host(uint32_t mxcsr) { return {mxcsr | kPrecisionFlag, 0}; }
constexpr Registers kDefault = {kDefaultMxcsr, 0};
// Every bit of MXCSR reads back as written.
constexpr uint64_t kSettableControls = 0xFFFF;

Registers ReadRegisters() { return {_mm_getcsr(), 0}; }
void WriteRegisters(Registers r) { _mm_setcsr(static_cast<uint32_t>(r.control)); }

struct Environment {
  const char* name;
  Registers host;
};
const Environment kEnvironments[] = {
    {"upward", Host(kDefaultMxcsr | kRoundUp)},
    {"downward", Host(kDefaultMxcsr | kRoundDown)},
    {"toward zero", Host(kDefaultMxcsr | kRoundTowardZero)},
    {"flush-to-zero", Host(kDefaultMxcsr | kFlushToZero)},
    {"denormals-are-zero", Host(kDefaultMxcsr | kDenormalsAreZero)},
    {"flush-to-zero and denormals-are-zero",
     Host(kDefaultMxcsr | kFlushToZero | kDenormalsAreZero)},
    {"invalid, divide-by-zero, overflow unmasked",
     Host(kDefaultMxcsr & ~(kInvalidMask | kDivideByZeroMask | kOverflowMask))},
    {"all of them", Host((kDefaultMxcsr | kRoundUp | kFlushToZero | kDenormalsAreZero) &
                         ~(kInvalidMask | kDivideByZeroMask | kOverflowMask))},
};
#elif defined(__aarch64__)
// FPCR (all zero by default: round to nearest, no flush-to-zero, NaNs
// propagated, every trap disabled) and FPSR, the cumulative flags.
constexpr uint64_t kRoundUp = 1u << 22, kRoundDown = 2u << 22, kRoundTowardZero = 3u << 22;
constexpr uint64_t kFlushToZero = 1u << 24, kDefaultNaN = 1u << 25;
constexpr uint64_t kHalfFlushToZero = 1u << 19, kAlternativeHalf = 1u << 26;
// Trap enables for invalid, divide-by-zero, overflow, underflow, inexact and
// input denormal. Most CPUs (and qemu) implement no traps: the bits then
// read as zero, which the host then has.
constexpr uint64_t kTraps = (0x1Fu << 8) | (1u << 15);
// A flag the host has already raised (divide-by-zero, which no conversion
// raises), which must survive; the flags a conversion raises (inexact at
// least) must not stay.
constexpr uint64_t kRaisedFlags = 1u << 1;

Registers Host(uint64_t fpcr) { return {fpcr, kRaisedFlags}; }
constexpr Registers kDefault = {0, 0};
// The controls every 64-bit Arm CPU has: rounding mode, FZ, DN, AHP.
constexpr uint64_t kSettableControls = (3u << 22) | kFlushToZero | kDefaultNaN | kAlternativeHalf;

Registers ReadRegisters() {
  Registers r;
  __asm__ __volatile__("mrs %0, fpcr" : "=r"(r.control) : : "memory");
  __asm__ __volatile__("mrs %0, fpsr" : "=r"(r.status) : : "memory");
  return r;
}
void WriteRegisters(Registers r) {
  __asm__ __volatile__("msr fpcr, %0" : : "r"(r.control) : "memory");
  __asm__ __volatile__("msr fpsr, %0" : : "r"(r.status) : "memory");
}

struct Environment {
  const char* name;
  Registers host;
};
const Environment kEnvironments[] = {
    {"upward", Host(kRoundUp)},
    {"downward", Host(kRoundDown)},
    {"toward zero", Host(kRoundTowardZero)},
    {"flush-to-zero", Host(kFlushToZero)},
    {"default NaN", Host(kDefaultNaN)},
    {"half-precision flush-to-zero and alternative format",
     Host(kHalfFlushToZero | kAlternativeHalf)},
    {"traps enabled", Host(kTraps)},
    {"all of them",
     Host(kRoundUp | kFlushToZero | kDefaultNaN | kHalfFlushToZero | kAlternativeHalf | kTraps)},
};
#else
#error "float_environment_test.cpp knows the registers of x86-64 and 64-bit Arm"
#endif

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
  const double specials[] = {kNaN, 0x1p-1074, -1e-310, 0.0,  7.9996247999999985,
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
  bool forward;  // Vorlisk, else Tamberin
  std::vector<int> dims;
  std::vector<double> data;
  const char* message;  // "" for a successful call
};

std::vector<CallCase> Cases() {
  // Smaller than any vector register, then large enough for the vector
  // path with a tail.
  const int kSmall = 3, kLarge = 4099;
  std::vector<double> out_of_range = Srgb(kLarge, 3);
  out_of_range[3 * size_t(kLarge) - 1] = 1.5;  // B of the last pixel
  // Pixels whose steps show the environment: subnormal L* (read as zero
  // with denormals-are-zero) and Y = L* / 903.3 subnormal (flushed with
  // flush-to-zero), which with a* = b* = 0 make the linear RGB and the
  // unlimited output subnormal or tiny; inf - inf (invalid) and cubes and
  // sums beyond the range of doubles (overflow), which raise exceptions.
  // Enough of them for the vector path.
  const double steps[][3] = {{-1e-310, 0, 0},  {1e-305, 0, 0}, {-1e-305, 0, 0},
                             {kInf, -kInf, 0}, {1e200, 0, 0},  {0, 1e308, -1e308}};
  const int kSteps = 40;
  std::vector<double> showing(3 * kSteps);
  for (int i = 0; i < kSteps; ++i) {
    for (int k = 0; k < 3; ++k) showing[size_t(k) * kSteps + i] = steps[i % 6][k];
  }
  return {
      {"Vorlisk, small", true, {kSmall, 3}, Srgb(kSmall, 1), ""},
      {"Vorlisk, large", true, {kLarge, 1, 3}, Srgb(kLarge, 2), ""},
      {"Vorlisk, out of range at the last pixel",
       true,
       {kLarge, 1, 3},
       out_of_range,
       "sRGB input image has to be in the interval [0 1].\n"},
      {"Tamberin, small", false, {kSmall, 3}, Lab(kSmall, 4), ""},
      {"Tamberin, large", false, {kLarge, 1, 3}, Lab(kLarge, 5), ""},
      {"Tamberin, subnormal and exceptional steps", false, {kSteps, 3}, showing, ""},
      {"Tamberin, wrong shape",
       false,
       {12, 4},
       Lab(16, 6),
       "Lab input image has to be a [H, W, 3] matrix or a [H*W 3] matrix.\n"},
  };
}

struct Result {
  bool failed = false;
  std::string message;
  std::vector<double> data;
  Registers before = {0, 0};  // as the host had them, read back after setting
  Registers after = {0, 0};
};

// One call with the host's registers set to `host` just before it; they are
// read right after it and the default put back before anything else.
Result CallIn(Registers host, Deliverable which, const mxArray* input) {
  const standin::Plugin& plugin = Load(which);
  const std::vector<const mxArray*> args = {input};
  WriteRegisters(host);
  const Registers before = ReadRegisters();
  standin::CallOutcome call = plugin.Call(1, args);
  const Registers after = ReadRegisters();
  WriteRegisters(kDefault);
  Result result;
  result.failed = call.failed;
  result.message = call.message;
  result.before = before;
  result.after = after;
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
      const Result got = CallIn(environment.host, which, input.get());
      // The host really is in that environment (as far as the CPU has it).
      ASSERT_EQ(got.before.control & kSettableControls,
                environment.host.control & kSettableControls);
      ASSERT_EQ(got.before.status, environment.host.status);
      EXPECT_TRUE(got.after == got.before)
          << std::hex << "control 0x" << got.after.control << " and status 0x" << got.after.status
          << " after the call, 0x" << got.before.control << " and 0x" << got.before.status
          << " before";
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

#if defined(__aarch64__)
// The table above means something only if the CPU (or qemu, which runs
// these tests) really computes in the host's environment: 1/3, 5/3 and
// -1/3 round as the rounding mode says (each mode rounds one of them
// differently from the others), a subnormal product is flushed to zero under
// FZ, and a NaN operand gives the default NaN under DN. Each operation is
// one instruction between the register writes.
double Divide(double a, double b) {
  double r;
  __asm__ __volatile__("fdiv %d0, %d1, %d2" : "=w"(r) : "w"(a), "w"(b) : "memory");
  return r;
}
double Multiply(double a, double b) {
  double r;
  __asm__ __volatile__("fmul %d0, %d1, %d2" : "=w"(r) : "w"(a), "w"(b) : "memory");
  return r;
}
double Add(double a, double b) {
  double r;
  __asm__ __volatile__("fadd %d0, %d1, %d2" : "=w"(r) : "w"(a), "w"(b) : "memory");
  return r;
}

TEST(FloatEnvironmentTest, HostEnvironmentsTakeEffect) {
  // 1/3, 5/3 and -1/3 by rounding mode: to nearest, upward, downward,
  // toward zero.
  const uint64_t kQuotients[4][3] = {
      {0x3FD5555555555555ull, 0x3FFAAAAAAAAAAAABull, 0xBFD5555555555555ull},
      {0x3FD5555555555556ull, 0x3FFAAAAAAAAAAAABull, 0xBFD5555555555555ull},
      {0x3FD5555555555555ull, 0x3FFAAAAAAAAAAAAAull, 0xBFD5555555555556ull},
      {0x3FD5555555555555ull, 0x3FFAAAAAAAAAAAAAull, 0xBFD5555555555555ull},
  };
  const double payload_nan = double_bits::FromBits(0x7FF8000000000123ull);
  for (const Environment& environment : kEnvironments) {
    SCOPED_TRACE(environment.name);
    WriteRegisters(environment.host);
    const double quotients[3] = {Divide(1.0, 3.0), Divide(5.0, 3.0), Divide(-1.0, 3.0)};
    const double tiny = Multiply(0x1p-1070, 0.5);
    const double nan = Add(payload_nan, 1.0);
    WriteRegisters(kDefault);
    const uint64_t mode = (environment.host.control >> 22) & 3;
    for (int k = 0; k < 3; ++k) EXPECT_EQ(double_bits::BitsOf(quotients[k]), kQuotients[mode][k]);
    EXPECT_EQ(tiny, (environment.host.control & kFlushToZero) ? 0.0 : 0x1p-1071);
    EXPECT_EQ(double_bits::BitsOf(nan), (environment.host.control & kDefaultNaN)
                                            ? 0x7FF8000000000000ull
                                            : 0x7FF8000000000123ull);
  }
}
#endif

}  // namespace
}  // namespace host_session
