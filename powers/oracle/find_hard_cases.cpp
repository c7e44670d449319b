// Searches for hard cases of the three non-integer powers: arguments in the
// kernels' domains whose exact power lies closest to a rounding boundary
// (the midpoint between two doubles), and writes the closest ones found,
// with their correctly rounded results from MPFR, as a C++ table for the
// powers' tests (powers/tests/hard_cases.h), plus exact ties of the cube.
//
//   find_hard_cases [--log2-count K] [--threads T] [--keep N] > hard_cases.h
//
// The file's first line is the command that wrote it; the arguments drawn
// depend on K and T.
//
// 2^K arguments per power (half uniform over the reals of the domain, half
// uniform over its doubles) go through the record phase's parts (record_phase_isa.h),
// whose s + lo is within 2^-63 of the power: those within 2^-8 ulp of a
// midpoint (a margin far above that error) are measured again with MPFR at
// 256 bits, and the N closest per power are kept. Compiled with AVX2 and
// FMA; run it on a CPU that has them.
#include <mpfr.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "lanes/lanes_avx2.h"
#include "powers/non_integer_powers_isa.h"
#include "tests/support/correctly_rounded_pow.h"
#include "tests/support/double_bits.h"

namespace {

using double_bits::BitsOf;
using double_bits::FromBits;
using double_bits::Random;
using Lanes = lanes_avx2::Lanes;

struct Case {
  double x;
  double rounded;   // the correctly rounded power
  double distance;  // |exact - midpoint| in ulps of the result
};

// Distance of x^y from the nearest midpoint, in ulps, and the correctly
// rounded result, by MPFR.
Case Measure(double x, double y) {
  mpfr_t base, exponent, exact, rounded, diff;
  mpfr_inits2(256, base, exponent, exact, rounded, diff, static_cast<mpfr_ptr>(nullptr));
  mpfr_set_d(base, x, MPFR_RNDN);
  mpfr_set_d(exponent, y, MPFR_RNDN);
  mpfr_pow(exact, base, exponent, MPFR_RNDN);
  const double result = CorrectlyRoundedPow(x, y);
  // ulp of the result's binade (all results here are normal).
  int e = 0;
  std::frexp(result, &e);
  mpfr_set_d(rounded, result, MPFR_RNDN);
  mpfr_sub(diff, exact, rounded, MPFR_RNDN);
  mpfr_mul_2si(diff, diff, 53 - e, MPFR_RNDN);  // in ulps of result
  const double off = std::fabs(mpfr_get_d(diff, MPFR_RNDN));
  mpfr_clears(base, exponent, exact, rounded, diff, static_cast<mpfr_ptr>(nullptr));
  return Case{x, result, 0.5 - off};
}

template <class Phase>
std::vector<Case> Search(const char* name, double lo, double hi, int log2_count, int threads,
                         size_t keep) {
  const int64_t count = int64_t(1) << log2_count;
  std::vector<Case> found;
  std::mutex mutex;
  std::vector<std::thread> workers;
  for (int t = 0; t < threads; ++t) {
    workers.emplace_back([&, t] {
      Random random{0x5eed0000u + 977u * t + BitsOf(lo)};
      std::vector<Case> mine;
      const uint64_t lo_bits = BitsOf(lo), span = BitsOf(hi) - BitsOf(lo);
      for (int64_t i = t * Lanes::kWidth; i < count; i += threads * Lanes::kWidth) {
        alignas(32) double x[Lanes::kWidth];
        for (int k = 0; k < Lanes::kWidth; ++k) {
          x[k] = (i / Lanes::kWidth) % 2 == 0 ? random.Uniform(lo, hi)
                                              : FromBits(lo_bits + random.Next() % span);
        }
        // Every argument drawn lies in the records' domain.
        using Fast = fixed_powers::RecordPhase<Phase>;
        const Lanes::D xs = Lanes::Load(x);
        Lanes::D s, low;
        Fast::template Approximate<Lanes>(xs, Fast::template RecordIndex<Lanes>(xs), &s, &low);
        alignas(32) double sv[Lanes::kWidth], lv[Lanes::kWidth];
        Lanes::Store(sv, s);
        Lanes::Store(lv, low);
        for (int k = 0; k < Lanes::kWidth; ++k) {
          const double rounded = sv[k] + lv[k];
          int e = 0;
          std::frexp(rounded, &e);
          const double off = std::ldexp((sv[k] - rounded) + lv[k], 53 - e);
          if (std::fabs(0.5 - std::fabs(off)) < 0x1p-8) {
            const Case c = Measure(x[k], Phase::kExponent);
            if (c.distance < 0x1p-12) mine.push_back(c);
          }
        }
      }
      std::lock_guard<std::mutex> lock(mutex);
      found.insert(found.end(), mine.begin(), mine.end());
    });
  }
  for (auto& w : workers) w.join();
  std::sort(found.begin(), found.end(),
            [](const Case& a, const Case& b) { return a.distance < b.distance; });
  found.erase(std::unique(found.begin(), found.end(),
                          [](const Case& a, const Case& b) { return a.x == b.x; }),
              found.end());
  if (found.size() > keep) found.resize(keep);
  std::fprintf(stderr, "%s: %zu kept of 2^%d arguments, closest %.3g ulp\n", name, found.size(),
               log2_count, found.empty() ? 0.0 : found[0].distance);
  return found;
}

void Print(const char* power, const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    std::printf("    {FixedPower::%s, %a, %a},  // %.3g ulp from a midpoint\n", power, c.x,
                c.rounded, c.distance);
  }
}

}  // namespace

int main(int argc, char** argv) {
  int log2_count = 30, threads = 8;
  size_t keep = 24;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string arg = argv[i];
    if (arg == "--log2-count") log2_count = std::atoi(argv[i + 1]);
    if (arg == "--threads") threads = std::atoi(argv[i + 1]);
    if (arg == "--keep") keep = static_cast<size_t>(std::atoi(argv[i + 1]));
  }
  using namespace fixed_powers;
  const auto linearise =
      Search<LineariseRecords>("x^2.4", (0.03928 + 0.055) / 1.055, 1.0, log2_count, threads, keep);
  const auto compand = Search<CompandRecords>("t^0.3333333333333333", 0.00885645168, 1.0002,
                                              log2_count, threads, keep);
  const auto encode =
      Search<EncodeRecords>("v^0.4166666666666667", 0.0031308, 5.6, log2_count, threads, keep);
  // The exact command that wrote the file (the arguments it draws depend on
  // the thread count too).
  std::printf(
      "// Generated by: find_hard_cases --log2-count %d --threads %d --keep %zu"
      " > powers/tests/hard_cases.h\n// (powers/oracle/find_hard_cases.cpp); do not edit.\n",
      log2_count, threads, keep);
  std::printf(
      "// Hard cases of the powers: arguments in the kernels' domains whose exact\n"
      "// power lies closest to a midpoint between two doubles, the closest found\n"
      "// among 2^%d arguments per power, with the correctly rounded results of\n"
      "// MPFR; and exact ties of the cube (s with 18 significant bits whose cube\n"
      "// has 54), which must round to even.\n",
      log2_count);
  std::printf("const HardCase kHardCases[] = {\n");
  Print("kLinearise", linearise);
  Print("kCompand", compand);
  Print("kEncode", encode);
  // Cube ties: m odd, m^3 of exactly 54 bits; s = m 2^-17 in [1, 2).
  int ties = 0;
  for (uint64_t m = (1u << 18) - 1; m > (1u << 17) && ties < 8; m -= 2) {
    const unsigned __int128 cube = static_cast<unsigned __int128>(m) * m * m;
    if (cube >> 53 != 0 && cube >> 54 == 0) {
      const double s = std::ldexp(static_cast<double>(m), -17);
      const Case c = Measure(s, 3.0);
      std::printf("    {FixedPower::kDecompand, %a, %a},  // a tie\n", s, c.rounded);
      ++ties;
    }
  }
  std::printf("};\n");
  return 0;
}
