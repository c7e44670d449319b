// The triple-logarithm phase alone, on the scalar lane type (its operations
// are the same on every path): its difference of logarithms within its
// proven bound of MPFR's, and the hard cases decided from candidates a
// double off on either side, with MPFR's result.
#include <gtest/gtest.h>
#include <mpfr.h>

#include <cmath>
#include <cstdint>

#include "lanes/lanes_scalar.h"
#include "powers/fixed_powers.h"
#include "powers/triple_log_phase_isa.h"
#include "tests/support/correctly_rounded_pow.h"
#include "tests/support/double_bits.h"

namespace {

using fixed_powers::FixedPower;
using L = lanes_scalar::Lanes;
using double_bits::BitsOf;
using double_bits::FromBits;

struct HardCase {
  FixedPower power;
  double x;
  double expected;  // correctly rounded, by MPFR
};
#include "powers/tests/hard_cases.h"

double ExponentOf(FixedPower power) {
  if (power == FixedPower::kLinearise) return 2.4;
  if (power == FixedPower::kCompand) return 0.3333333333333333;
  return 0.4166666666666667;
}

// |y log x - log c - (dh + dl)| by MPFR, to 400 bits.
double ErrorOf(double x, double y, double c, double dh, double dl) {
  mpfr_t a, b;
  mpfr_inits2(400, a, b, static_cast<mpfr_ptr>(nullptr));
  mpfr_set_d(a, x, MPFR_RNDN);
  mpfr_log(a, a, MPFR_RNDN);
  mpfr_mul_d(a, a, y, MPFR_RNDN);
  mpfr_set_d(b, c, MPFR_RNDN);
  mpfr_log(b, b, MPFR_RNDN);
  mpfr_sub(a, a, b, MPFR_RNDN);
  mpfr_sub_d(a, a, dh, MPFR_RNDN);
  mpfr_sub_d(a, a, dl, MPFR_RNDN);
  const double error = std::fabs(mpfr_get_d(a, MPFR_RNDN));
  mpfr_clears(a, b, static_cast<mpfr_ptr>(nullptr));
  return error;
}

// The generator proves |dh + dl - d| <= 2^-145.77 for x^2.4 and less for
// the others (triple_log_tables.h).
TEST(TripleLogPhase, LogDifferenceWithinItsBound) {
  double_bits::Random random{33};
  for (FixedPower power : {FixedPower::kLinearise, FixedPower::kCompand, FixedPower::kEncode}) {
    const double y = ExponentOf(power);
    double worst = 0;
    for (int i = 0; i < 20000; ++i) {
      // Every binade, subnormals included, whose power is normal.
      const double x = FromBits((random.Next() % 2047) << 52 | (random.Next() >> 12));
      const double c = CorrectlyRoundedPow(x, y);
      if (!(x > 0) || !(c >= 0x1p-1022) || std::isinf(c)) continue;
      const bool small = x < 0x1p-1022;
      L::D kx, x1, x2, x3, dh, dl, lead;
      fixed_powers::TripleLog<L>(L::Splat(small ? x * 0x1p54 : x), L::Splat(small ? -54.0 : 0.0),
                                 &kx, &x1, &x2, &x3);
      fixed_powers::LogDifference<L>(kx, x1, x2, x3, y, L::Splat(c), L::Splat(0.0), &dh, &dl,
                                     &lead);
      EXPECT_LE(std::fabs(lead.v), 4.0);
      const double error = ErrorOf(x, y, c, dh.v, dl.v);
      worst = std::fmax(worst, error);
      ASSERT_LE(error, 0x1p-145) << std::hexfloat << "x = " << x << " y = " << y << " c = " << c;
    }
    std::printf("x^%.17g: largest |dh + dl - d| 2^%.2f\n", y, std::log2(worst));
  }
}

// Each hard case of the non-integer powers, subnormal results (the range's
// end) included, from its result and from the doubles on either side of it.
TEST(TripleLogPhase, DecidesHardCasesFromNeighbouringCandidates) {
  int decided = 0;
  for (const HardCase& c : kHardCases) {
    if (c.power == FixedPower::kDecompand) continue;
    const double y = ExponentOf(c.power);
    for (int offset : {-1, 0, 1}) {
      if (c.expected == 0.0 && offset < 0) continue;
      const double candidate = FromBits(BitsOf(c.expected) + offset);
      if (std::isnan(candidate)) continue;  // past +inf
      L::D result = L::Splat(candidate);
      const L::M done = fixed_powers::DecideByLogarithms<L>(
          L::Splat(c.x), y, L::Splat(0.0) == L::Splat(0.0), &result);
      ASSERT_TRUE(All(done)) << std::hexfloat << "x = " << c.x << " y = " << y << " from "
                             << candidate;
      ASSERT_EQ(BitsOf(result.v), BitsOf(c.expected))
          << std::hexfloat << "x = " << c.x << " y = " << y << " from " << candidate;
      ++decided;
    }
  }
  EXPECT_GT(decided, 400);
}

}  // namespace
