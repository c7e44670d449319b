// The powers on every path this CPU has: the same bits as the scalar path on
// large random sets and on the edges, the special values of the contract,
// and the correctly rounded results (from MPFR) on the stored hard cases.
// Accuracy over large sets against MPFR is the oracle's job
// (powers/oracle/pow_oracle.cpp).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "cpu/cpu_path.h"
#include "powers/fixed_powers.h"
#include "powers/power_paths.h"
#include "powers/tables/record_tables.h"
#include "tests/support/double_bits.h"
#include "tests/support/each_path.h"
#include "tests/support/power_edges.h"

namespace {

using fixed_powers::FixedPower;

const FixedPower kAllPowers[] = {FixedPower::kLinearise, FixedPower::kCompand,
                                 FixedPower::kDecompand, FixedPower::kEncode};

using double_bits::BitsOf;
using double_bits::FromBits;
using double_bits::Random;

struct HardCase {
  FixedPower power;
  double x;
  double expected;  // correctly rounded, by MPFR
};
#include "powers/tests/hard_cases.h"

// Every bit pattern (NaNs, negatives, subnormals included), values in the
// kernels' domains, and the doubles around the powers' edges and the ends
// of the records' domains.
std::vector<double> Arguments() {
  std::vector<double> args;
  Random random{42};
  for (int i = 0; i < 400000; ++i) args.push_back(FromBits(random.Next()));
  for (int i = 0; i < 400000; ++i)
    args.push_back(static_cast<double>(random.Next() >> 11) * 0x1p-52);
  std::vector<double> centres(std::begin(power_edges::kCentres), std::end(power_edges::kCentres));
  centres.insert(
      centres.end(),
      {fixed_powers::LineariseRecords::kDomainStart, fixed_powers::LineariseRecords::kDomainEnd,
       fixed_powers::CompandRecords::kDomainStart, fixed_powers::EncodeRecords::kDomainStart,
       fixed_powers::EncodeRecords::kDomainEnd});
  for (double c : centres) {
    for (int k = -500; k <= 500; ++k) args.push_back(FromBits(BitsOf(c) + k));
  }
  // An odd count, so that every vector width leaves a tail.
  if (args.size() % 2 == 0) args.push_back(0.5);
  return args;
}

class PowersOnPath : public ::testing::TestWithParam<fixed_powers::PowerPath> {
 protected:
  void SetUp() override {
    if (GetParam().path > cpu_path::BestPathForThisCpu()) GTEST_SKIP() << "path not on this CPU";
  }
  void Apply(FixedPower power, const double* in, double* out, int64_t n) const {
    GetParam().apply(power, in, out, n);
  }
};

TEST_P(PowersOnPath, SameBitsAsScalarPath) {
  const std::vector<double> args = Arguments();
  const int64_t n = static_cast<int64_t>(args.size());
  for (FixedPower power : kAllPowers) {
    std::vector<double> expected(n), got(n);
    fixed_powers::PowerPathOf(cpu_path::Path::kScalar)
        .apply(power, args.data(), expected.data(), n);
    Apply(power, args.data(), got.data(), n);
    int64_t differing = 0;
    for (int64_t i = 0; i < n; ++i) {
      if (BitsOf(got[i]) != BitsOf(expected[i])) {
        if (++differing <= 5) {
          ADD_FAILURE() << "power " << static_cast<int>(power) << " at " << std::hexfloat << args[i]
                        << ": " << got[i] << " vs scalar " << expected[i];
        }
      }
    }
    EXPECT_EQ(differing, 0);
  }
}

TEST_P(PowersOnPath, SpecialValuesAndExactResults) {
  struct Case {
    FixedPower power;
    double x;
    double expected;  // NAN: any NaN
  };
  const double inf = INFINITY;
  const Case cases[] = {
      {FixedPower::kLinearise, 1.0, 1.0},
      {FixedPower::kLinearise, 0.0, 0.0},
      {FixedPower::kLinearise, -0.0, 0.0},
      {FixedPower::kLinearise, inf, inf},
      {FixedPower::kLinearise, -inf, inf},
      {FixedPower::kLinearise, -0.5, NAN},
      {FixedPower::kLinearise, NAN, NAN},
      {FixedPower::kLinearise, 1e300, inf},
      {FixedPower::kLinearise, 1e-300, 0.0},
      {FixedPower::kCompand, 1.0, 1.0},
      {FixedPower::kCompand, 0.0, 0.0},
      {FixedPower::kCompand, inf, inf},
      {FixedPower::kCompand, -8.0, NAN},
      {FixedPower::kCompand, NAN, NAN},
      {FixedPower::kEncode, 1.0, 1.0},
      {FixedPower::kEncode, inf, inf},
      {FixedPower::kEncode, NAN, NAN},
      {FixedPower::kEncode, -1.0, NAN},
      {FixedPower::kDecompand, 3.0, 27.0},
      {FixedPower::kDecompand, -2.0, -8.0},
      {FixedPower::kDecompand, 0.5, 0.125},
      {FixedPower::kDecompand, -0.0, -0.0},
      {FixedPower::kDecompand, inf, inf},
      {FixedPower::kDecompand, -inf, -inf},
      {FixedPower::kDecompand, 1e103, inf},
      {FixedPower::kDecompand, NAN, NAN},
      {FixedPower::kDecompand, 0x1p-358, 0x1p-1074},
      {FixedPower::kDecompand, 0x1p-400, 0.0},
  };
  for (const Case& c : cases) {
    double got = 0;
    Apply(c.power, &c.x, &got, 1);
    // And in a whole vector, where the vector code (not the tail) runs.
    double xs[16], outs[16];
    for (double& x : xs) x = c.x;
    Apply(c.power, xs, outs, 16);
    for (double value : {got, outs[0], outs[15]}) {
      if (std::isnan(c.expected)) {
        EXPECT_TRUE(std::isnan(value)) << static_cast<int>(c.power) << " of " << c.x;
      } else {
        EXPECT_EQ(BitsOf(value), BitsOf(c.expected))
            << static_cast<int>(c.power) << " of " << c.x << " gave " << value;
      }
    }
  }
}

// Arguments whose exact power lies nearest a midpoint (found by
// powers/oracle/find_hard_cases): a record phase with a wrong bound or a
// phase behind it not precise enough rounds them the wrong way. Each goes
// through calls of every length up to 40, in every position, among ordinary
// arguments: so through every route of every path (three registers, one
// register, a lone last element, a partial last register, in any lane).
TEST_P(PowersOnPath, HardCasesAreCorrectlyRoundedOnEveryRoute) {
  constexpr int kLongest = 40;  // more than 3 registers of 8 lanes, one more and a tail
  for (const HardCase& c : kHardCases) {
    for (int n = 1; n <= kLongest; ++n) {
      for (int at = 0; at < n; ++at) {
        double xs[kLongest], outs[kLongest];
        for (int k = 0; k < n; ++k) xs[k] = k == at ? c.x : 0.5 + k / 64.0;
        Apply(c.power, xs, outs, n);
        ASSERT_EQ(BitsOf(outs[at]), BitsOf(c.expected))
            << "power " << static_cast<int>(c.power) << " of " << std::hexfloat << c.x << " at "
            << at << " of " << n << " gave " << outs[at] << ", not " << c.expected;
      }
    }
  }
}

INSTANTIATE_FOR_EACH_PATH(PowersOnPath, fixed_powers::kPowerPaths);

}  // namespace
