// The midpoint phase against MPFR: from any candidate near the result it
// returns the correctly rounded power, over the whole range of arguments
// (subnormal and overflowing results included), at its usual first
// precision and when it must widen the comparison.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "powers/midpoint_phase.h"
#include "tests/support/correctly_rounded_pow.h"
#include "tests/support/double_bits.h"

namespace {

using double_bits::BitsOf;
using double_bits::FromBits;

const double kExponents[] = {2.4, 0.3333333333333333, 0.4166666666666667};

// Arguments over every binade (subnormal ones included), the doubles
// whose powers reach the ends of the range, 1 and its neighbours, and two
// arguments whose powers lie within 10^-9 ulp of a midpoint.
std::vector<double> Arguments(double y) {
  std::vector<double> args;
  double_bits::Random random{7};
  for (int i = 0; i < 3000; ++i) {
    // Exponent field 0 .. 2046: subnormals and every normal binade.
    const uint64_t bits = (random.Next() % 2047) << 52 | (random.Next() & 0xFFFFFFFFFFFFFull);
    if (bits != 0) args.push_back(FromBits(bits));
  }
  const double centres[] = {1.0,
                            0x1p-1074,
                            0x1p-1022,
                            1.7976931348623157e308,
                            std::pow(2.0, 1024 / y),
                            std::pow(2.0, -1074 / y),
                            std::pow(2.0, -1022 / y)};
  for (double c : centres) {
    if (!(c > 0 && c <= 1.7976931348623157e308)) continue;
    for (int64_t d = -3; d <= 3; ++d) {
      const double v = FromBits(BitsOf(c) + uint64_t(d));
      if (v > 0 && v <= 1.7976931348623157e308) args.push_back(v);
    }
  }
  args.push_back(FromBits(0x06ee0f632e51bffeull));
  args.push_back(FromBits(0x2511f26b18a40001ull));
  return args;
}

// A candidate `offset` doubles from `rounded`, kept in [0, +inf].
double Offset(double rounded, int offset) {
  const int64_t bits = int64_t(BitsOf(rounded)) + offset;
  return FromBits(uint64_t(std::min<int64_t>(std::max<int64_t>(bits, 0), 0x7FF0000000000000ll)));
}

TEST(MidpointPhase, RoundsCorrectlyFromNearbyCandidates) {
  for (double y : kExponents) {
    int wrong = 0;
    for (double x : Arguments(y)) {
      const double expected = CorrectlyRoundedPow(x, y);
      for (int offset : {-2, -1, 0, 1, 2}) {
        const double got = fixed_powers::RoundByMidpoints(x, y, Offset(expected, offset));
        if (BitsOf(got) != BitsOf(expected) && ++wrong <= 5) {
          ADD_FAILURE() << std::hexfloat << "x = " << x << " y = " << y << " offset " << offset
                        << ": " << got << ", expected " << expected;
        }
      }
    }
    EXPECT_EQ(wrong, 0) << "y = " << y;
  }
}

// One word decides only arguments whose power lies farther than about
// 2^-(8 + k) from the midpoint; the others, the two close ones above among
// them, take the wider comparisons.
TEST(MidpointPhase, WidensUndecidedComparisons) {
  for (double y : kExponents) {
    for (double x : Arguments(y)) {
      const double expected = CorrectlyRoundedPow(x, y);
      EXPECT_EQ(BitsOf(fixed_powers::RoundByMidpoints(x, y, Offset(expected, 1), 1)),
                BitsOf(expected))
          << std::hexfloat << "x = " << x << " y = " << y;
    }
  }
}

}  // namespace
