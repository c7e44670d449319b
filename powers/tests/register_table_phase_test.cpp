// The AVX-512 register-table phases, alone: over the
// arguments the kernels pass, they accept nearly every lane, with the bits
// of the scalar path; outside their domains they accept none, so NaN,
// infinities, zeros, negative, subnormal and out-of-range arguments keep
// the results of the phases behind them. (Through the powers' entries they
// are covered with the rest by powers_paths_test.cpp.)
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "cpu/cpu_path.h"
#include "powers/fixed_powers.h"
#include "powers/power_paths.h"
#include "powers/tables/register_tables.h"
#include "powers/tests/register_table_probe.h"
#include "tests/support/double_bits.h"

namespace {

using double_bits::BitsOf;
using double_bits::FromBits;
using fixed_powers::FixedPower;

struct Accepted {
  std::vector<double> result;
  std::vector<bool> accepted;
};

// The register-table phase of `power` on args (padded to whole registers with 1.0).
Accepted RunRegisterTablePhase(FixedPower power, std::vector<double> args) {
  while (args.size() % 8 != 0) args.push_back(1.0);
  std::vector<double> out(args.size());
  std::unique_ptr<bool[]> flags(new bool[args.size()]);
  register_table_probe::RunAvx512(power, args.data(), out.data(), flags.get(),
                                  static_cast<int64_t>(args.size()));
  return Accepted{out, std::vector<bool>(flags.get(), flags.get() + args.size())};
}

class RegisterTablePhase : public ::testing::Test {
 protected:
  void SetUp() override {
    if (cpu_path::BestPathForThisCpu() < cpu_path::Path::kAvx512) {
      GTEST_SKIP() << "no AVX-512 on this CPU";
    }
  }
};

// Half uniform over the reals, half over the doubles, of each power's range
// in the kernels; the share accepted lies a little above what the test
// bounds give (measured: 99.71% for x^2.4, 99.98% for the others).
TEST_F(RegisterTablePhase, AcceptsNearlyAllOfTheKernelsArgumentsWithTheScalarPathsBits) {
  struct Range {
    FixedPower power;
    double lo, hi;
    double least_share;
  };
  const Range ranges[] = {
      {FixedPower::kLinearise, (0.03928 + 0.055) / 1.055, 1.0, 0.995},
      {FixedPower::kCompand, 0.00885645168, 1.0002, 0.999},
      {FixedPower::kEncode, 0.0031308, 5.6, 0.999},
  };
  for (const Range& range : ranges) {
    double_bits::Random random{7};
    std::vector<double> args;
    for (int i = 0; i < 1 << 18; ++i) {
      args.push_back(i % 2 ? random.Uniform(range.lo, range.hi)
                           : FromBits(BitsOf(range.lo) +
                                      random.Next() % (BitsOf(range.hi) - BitsOf(range.lo))));
    }
    const Accepted tabled = RunRegisterTablePhase(range.power, args);
    std::vector<double> scalar(args.size());
    fixed_powers::PowerPathOf(cpu_path::Path::kScalar)
        .apply(range.power, args.data(), scalar.data(), static_cast<int64_t>(args.size()));
    int64_t accepted = 0, differing = 0;
    for (size_t i = 0; i < args.size(); ++i) {
      if (!tabled.accepted[i]) continue;
      ++accepted;
      if (BitsOf(tabled.result[i]) != BitsOf(scalar[i]) && ++differing <= 5) {
        ADD_FAILURE() << "power " << static_cast<int>(range.power) << " of " << std::hexfloat
                      << args[i] << ": " << tabled.result[i] << ", scalar path " << scalar[i];
      }
    }
    EXPECT_EQ(differing, 0);
    EXPECT_GE(static_cast<double>(accepted) / args.size(), range.least_share)
        << "power " << static_cast<int>(range.power);
  }
}

// The special values and the doubles on both sides of each end of the
// domain, and whole binades beyond it, where the tables' indexes would wrap.
TEST_F(RegisterTablePhase, AcceptsNothingOutsideItsDomain) {
  struct Domain {
    FixedPower power;
    double start, end;
  };
  const Domain domains[] = {
      {FixedPower::kLinearise, fixed_powers::LineariseRegisterTables::kDomainStart,
       fixed_powers::LineariseRegisterTables::kDomainEnd},
      {FixedPower::kCompand, fixed_powers::CompandRegisterTables::kDomainStart,
       fixed_powers::CompandRegisterTables::kDomainEnd},
      {FixedPower::kEncode, fixed_powers::EncodeRegisterTables::kDomainStart,
       fixed_powers::EncodeRegisterTables::kDomainEnd},
  };
  for (const Domain& domain : domains) {
    std::vector<double> args = {NAN,  -NAN,         INFINITY,  -INFINITY, 0.0,
                                -0.0, 0x1p-1074,    0x1p-1030, 0x1p-1022, 1.7976931348623157e308,
                                -0.5, -domain.start};
    for (int k = 1; k <= 200; ++k) {
      args.push_back(FromBits(BitsOf(domain.start) - k));
      args.push_back(FromBits(BitsOf(domain.end) + k - 1));
    }
    for (int binade = 1; binade <= 16; ++binade) {
      args.push_back(std::ldexp(domain.start, -binade));
      args.push_back(std::ldexp(domain.end, binade - 1) * 1.25);
    }
    const Accepted tabled = RunRegisterTablePhase(domain.power, args);
    for (size_t i = 0; i < args.size(); ++i) {
      EXPECT_FALSE(tabled.accepted[i])
          << "power " << static_cast<int>(domain.power) << " accepted " << std::hexfloat << args[i];
    }
  }
}

}  // namespace
