// Accuracy of the fixed-exponent powers against MPFR, on every path the CPU
// has. For each power it draws --count arguments over the domain the colour
// kernels reach, plus boundary sets (both sides of the kernels' thresholds,
// values near 1, subnormals, large values, the overflow boundary, the
// special values and the whole positive range), and prints per set and
// path the worst error in ulp and the share of correctly rounded results.
// It also checks that all paths return the same bits, and shows the C
// library's pow on the same arguments for comparison (not held to the bounds).
//
//   pow_oracle [--count N] [--threads T] [--sample K] [--check]
//
// --sample K keeps every K-th argument of each set, for a slow machine
// (an emulated one) to check a share of the same arguments.
//
// With --check the exit status is 1 when any result of a path is not
// correctly rounded, when two paths differ, or when the reference itself
// misrounds one of its own checks. The
// oracle is mpfr_pow with the exponent as the exact double (2.4,
// 0.3333333333333333, 3, 0.4166666666666667), rounded once to double
// (tests/support/correctly_rounded_pow.h); the ulp errors are measured
// against the power to 160 bits.
#include <mpfr.h>

#include "tests/support/double_bits.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "cpu/cpu_path.h"
#include "powers/fixed_powers.h"
#include "powers/power_paths.h"
#include "powers/tables/record_tables.h"
#include "tests/support/correctly_rounded_pow.h"

namespace {

using fixed_powers::FixedPower;

struct PowerInfo {
  FixedPower power;
  const char* name;
  double exponent;
};

const PowerInfo kPowers[] = {
    {FixedPower::kLinearise, "pow(x, 2.4)", 2.4},
    {FixedPower::kCompand, "pow(t, 0.3333333333333333)", 0.3333333333333333},
    {FixedPower::kDecompand, "pow(s, 3)", 3.0},
    {FixedPower::kEncode, "pow(v, 0.4166666666666667)", 0.4166666666666667},
};

using double_bits::BitsOf;
using double_bits::FromBits;
using double_bits::Random;

// Uniform over the doubles (not the reals) of [lo, hi], both positive.
double UniformBits(Random& random, double lo, double hi) {
  uint64_t a = BitsOf(lo), b = BitsOf(hi);
  return FromBits(a + random.Next() % (b - a + 1));
}
// The doubles from `count` steps below x to `count` steps above it.
void AddNeighbours(std::vector<double>& out, double x, int count) {
  for (int k = -count; k <= count; ++k) out.push_back(FromBits(BitsOf(x) + k));
}

// What the kernels pass to each power, drawn the way the kernels produce it
// (half) and uniformly over the doubles of the same interval (half).
std::vector<double> DomainSet(FixedPower power, int64_t count, uint64_t seed) {
  Random random{seed};
  std::vector<double> out;
  out.reserve(count);
  const double x_min = (0.03928 + 0.055) / 1.055;
  for (int64_t i = 0; i < count; ++i) {
    bool as_kernel = (i & 1) == 0;
    double v = 0;
    switch (power) {
      case FixedPower::kLinearise: {
        if (as_kernel) {
          double c = random.Uniform(0.03928, 1.0);
          v = (c + 0.055) / 1.055;
        } else {
          v = UniformBits(random, x_min, (1.0 + 0.055) / 1.055);
        }
        break;
      }
      case FixedPower::kCompand:
        v = as_kernel ? random.Uniform(0.00885645168, 1.0002)
                      : UniformBits(random, 0.00885645168, 1.0002);
        break;
      case FixedPower::kDecompand:
        // fy, fx, fz of L*a*b* images reach a few units; large values too.
        v = as_kernel ? random.Uniform(0.20689303442296383, 4.0)
                      : UniformBits(random, 0.20689303442296383, 5.6e102);
        break;
      case FixedPower::kEncode:
        v = as_kernel ? random.Uniform(0.0031308, 1.1)
                      : UniformBits(random, 0.0031308, 1.7976931348623157e308);
        break;
    }
    out.push_back(v);
  }
  return out;
}

// Thresholds, 1, the ends of the records' domains, subnormals, large
// and special values, and the whole positive range, for every power.
std::vector<double> EdgeSet(FixedPower power, int64_t count, uint64_t seed) {
  Random random{seed};
  std::vector<double> out;
  const int kSide = 2000;
  AddNeighbours(out, 1.0, 20 * kSide);
  switch (power) {
    case FixedPower::kLinearise:
      AddNeighbours(out, (0.03928 + 0.055) / 1.055, kSide);
      AddNeighbours(out, std::ldexp(1.0, 426) * 1.6, kSide);  // overflow boundary
      AddNeighbours(out, 2.1e-128, kSide);                    // results leave the normal range
      AddNeighbours(out, 1.9e-135, kSide);                    // results near the smallest subnormal
      break;
    case FixedPower::kCompand:
      AddNeighbours(out, 0.00885645168, kSide);
      AddNeighbours(out, 1.0002, kSide);
      break;
    case FixedPower::kDecompand:
      AddNeighbours(out, 0.20689303442296383, kSide);
      AddNeighbours(out, 5.643803094122362e102, kSide);  // overflow boundary
      AddNeighbours(out, 2.8e-103, kSide);               // results leave the normal range
      AddNeighbours(out, 2.6e-108, kSide);               // results near the smallest subnormal
      AddNeighbours(out, 0x1p-300, kSide);               // the ends of the direct cube's range
      AddNeighbours(out, 0x1p300, kSide);
      break;
    case FixedPower::kEncode:
      AddNeighbours(out, 0.0031308, kSide);
      AddNeighbours(out, 1.7976931348623157e308, kSide);
      break;
  }
  if (power != FixedPower::kDecompand) {
    // The ends of the earlier record phase's range.
    AddNeighbours(out, 0x1p-400, kSide);
    AddNeighbours(out, 0x1p400, kSide);
  }
  // The ends of the fast phases' domains (powers/tables/record_tables.h).
  switch (power) {
    case FixedPower::kLinearise:
      AddNeighbours(out, fixed_powers::LineariseRecords::kDomainStart, kSide);
      AddNeighbours(out, fixed_powers::LineariseRecords::kDomainEnd, kSide);
      break;
    case FixedPower::kCompand:
      AddNeighbours(out, fixed_powers::CompandRecords::kDomainStart, kSide);
      AddNeighbours(out, fixed_powers::CompandRecords::kDomainEnd, kSide);
      break;
    case FixedPower::kEncode:
      AddNeighbours(out, fixed_powers::EncodeRecords::kDomainStart, kSide);
      AddNeighbours(out, fixed_powers::EncodeRecords::kDomainEnd, kSide);
      break;
    case FixedPower::kDecompand: break;
  }
  for (int64_t i = 0; i < count / 4; ++i) out.push_back(UniformBits(random, 0x1p-1074, 0x1p-1022));
  for (int64_t i = 0; i < count / 4; ++i) {
    out.push_back(UniformBits(random, 0x1p-1074, 1.7976931348623157e308));
  }
  for (int64_t i = 0; i < count / 4; ++i) out.push_back(random.Uniform(0.5, 2.0));
  const double specials[] = {
      0.0,  -0.0,      INFINITY, -INFINITY, NAN, -NAN, 0x1p-1074, 0x1p-1022, 1.7976931348623157e308,
      -1.0, -0x1p-1074};
  for (double s : specials) out.push_back(s);
  return out;
}

struct Tally {
  int64_t count = 0;
  int64_t correct = 0;
  double worst_ulp = 0;
  double worst_arg = 0;
  int64_t path_mismatches = 0;
  void Merge(const Tally& t) {
    count += t.count;
    correct += t.correct;
    path_mismatches += t.path_mismatches;
    if (t.worst_ulp > worst_ulp) {
      worst_ulp = t.worst_ulp;
      worst_arg = t.worst_arg;
    }
  }
};

bool SameBits(double a, double b) { return BitsOf(a) == BitsOf(b); }

// Error of `got` against the power of x in ulps of the exact result, and
// whether it equals the correctly rounded double.
void Judge(double x, double got, mpfr_t exact, mpfr_t base, mpfr_t power, double* ulp_error,
           bool* correct) {
  mpfr_set_d(base, x, MPFR_RNDN);
  mpfr_pow(exact, base, power, MPFR_RNDN);
  const double rounded = CorrectlyRoundedPow(x, mpfr_get_d(power, MPFR_RNDN));
  if (std::isnan(rounded)) {
    *correct = std::isnan(got);
    *ulp_error = *correct ? 0 : INFINITY;
    return;
  }
  *correct = SameBits(rounded, got);
  if (std::isinf(got) || std::isinf(rounded) || std::isnan(got) || mpfr_zero_p(exact)) {
    *ulp_error = *correct ? (std::isinf(rounded) ? 0 : 0.5) : INFINITY;
    if (*correct && mpfr_zero_p(exact)) *ulp_error = 0;
    return;
  }
  mpfr_exp_t e = mpfr_get_exp(exact);  // exact = m 2^e, m in [0.5, 1)
  long ulp_exponent = std::max<long>(e, -1021) - 53;
  mpfr_t diff;
  mpfr_init2(diff, 256);
  mpfr_set_d(diff, got, MPFR_RNDN);
  mpfr_sub(diff, diff, exact, MPFR_RNDN);
  mpfr_abs(diff, diff, MPFR_RNDN);
  mpfr_mul_2si(diff, diff, -ulp_exponent, MPFR_RNDN);
  *ulp_error = mpfr_get_d(diff, MPFR_RNDU);
  mpfr_clear(diff);
}

// The reference on cubes it can be checked against exactly: s = m 2^-360
// for integers m in [2^18, 2^19.3), whose cubes m^3 2^-1080 are subnormal
// with 48 to 52 bits, (m^3 / 64) 2^-1074 rounded as the integer m^3 / 64
// rounds, ties to even. Their m^3 has 55 to 58 bits, so a rounding to 53
// bits before the one to the subnormal grid decides some of them wrongly:
// *twice counts those, which shows that the check can see the fault.
int64_t ReferenceMisroundedCubes(int64_t* twice) {
  Random random{2718};
  int64_t wrong = 0;
  *twice = 0;
  mpfr_t base, three, result;
  mpfr_inits2(53, base, three, result, static_cast<mpfr_ptr>(nullptr));
  mpfr_set_d(three, 3.0, MPFR_RNDN);
  const uint64_t low = uint64_t(1) << 18, high = 645000;  // 645000^3 < 2^58
  for (int i = 0; i < 200000; ++i) {
    const uint64_t m = low + random.Next() % (high - low);
    const uint64_t cube = m * m * m;
    uint64_t units = cube >> 6;
    const uint64_t rest = cube & 63;
    if (rest > 32 || (rest == 32 && (units & 1) != 0)) ++units;
    const double expected = std::ldexp(static_cast<double>(units), -1074);
    const double s = std::ldexp(static_cast<double>(m), -360);
    if (BitsOf(CorrectlyRoundedPow(s, 3.0)) != BitsOf(expected)) ++wrong;
    mpfr_set_d(base, s, MPFR_RNDN);
    mpfr_pow(result, base, three, MPFR_RNDN);
    if (BitsOf(mpfr_get_d(result, MPFR_RNDN)) != BitsOf(expected)) ++*twice;
  }
  mpfr_clears(base, three, result, static_cast<mpfr_ptr>(nullptr));
  return wrong;
}

struct PathInfo {
  const char* name;
  void (*apply)(FixedPower, const double*, double*, int64_t);
  bool available;
  bool ours;  // held to the bounds; otherwise shown for comparison only
};

// The C library's pow with the same exponents, for comparison.
void ApplyLibmPow(FixedPower power, const double* in, double* out, int64_t n) {
  double exponent = 0;
  for (const PowerInfo& info : kPowers) {
    if (info.power == power) exponent = info.exponent;
  }
  for (int64_t i = 0; i < n; ++i) out[i] = std::pow(in[i], exponent);
}

void Measure(const PowerInfo& info, const std::vector<double>& args,
             const std::vector<PathInfo>& paths, int threads, std::vector<Tally>* per_path) {
  const int64_t n = static_cast<int64_t>(args.size());
  std::vector<std::vector<double>> results(paths.size(), std::vector<double>(n));
  for (size_t p = 0; p < paths.size(); ++p) {
    if (paths[p].available) paths[p].apply(info.power, args.data(), results[p].data(), n);
  }
  std::vector<std::vector<Tally>> partial(threads, std::vector<Tally>(paths.size()));
  std::vector<std::thread> workers;
  for (int t = 0; t < threads; ++t) {
    workers.emplace_back([&, t] {
      mpfr_t exact, base, power;
      mpfr_init2(exact, 160);
      mpfr_init2(base, 53);
      mpfr_init2(power, 53);
      mpfr_set_d(power, info.exponent, MPFR_RNDN);
      for (int64_t i = t; i < n; i += threads) {
        double ulp = 0;
        bool correct = false;
        bool judged = false;
        for (size_t p = 0; p < paths.size(); ++p) {
          if (!paths[p].available) continue;
          Tally& tally = partial[t][p];
          double got = results[p][i];
          if (p > 0 && paths[p].ours && !SameBits(got, results[0][i])) ++tally.path_mismatches;
          if (!judged || !SameBits(got, results[0][i])) {
            Judge(args[i], got, exact, base, power, &ulp, &correct);
            judged = true;
          }
          ++tally.count;
          if (correct) ++tally.correct;
          if (ulp > tally.worst_ulp) {
            tally.worst_ulp = ulp;
            tally.worst_arg = args[i];
          }
        }
      }
      mpfr_clears(exact, base, power, static_cast<mpfr_ptr>(nullptr));
      mpfr_free_cache();  // the thread's cached constants
    });
  }
  for (auto& w : workers) w.join();
  per_path->assign(paths.size(), Tally{});
  for (int t = 0; t < threads; ++t) {
    for (size_t p = 0; p < paths.size(); ++p) (*per_path)[p].Merge(partial[t][p]);
  }
}

}  // namespace

int main(int argc, char** argv) {
  int64_t count = 1000000;
  int threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  bool check = false;
  size_t sample = 1;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--count" && i + 1 < argc) {
      count = std::atoll(argv[++i]);
    } else if (arg == "--threads" && i + 1 < argc) {
      threads = std::max(1, std::atoi(argv[++i]));
    } else if (arg == "--sample" && i + 1 < argc) {
      sample = static_cast<size_t>(std::max(1ll, std::atoll(argv[++i])));
    } else if (arg == "--check") {
      check = true;
    } else {
      std::fprintf(stderr, "usage: %s [--count N] [--threads T] [--sample K] [--check]\n", argv[0]);
      return 2;
    }
  }
  const cpu_path::Path best = cpu_path::BestPathForThisCpu();
  std::vector<PathInfo> paths;
  for (const fixed_powers::PowerPath* path : fixed_powers::kPowerPaths.rows) {
    paths.push_back({path->name, path->apply, best >= path->path, true});
  }
  paths.push_back({"libm", ApplyLibmPow, true, false});
  int64_t twice = 0;
  const int64_t misrounded = ReferenceMisroundedCubes(&twice);
  std::printf("reference: %lld of 200000 subnormal cubes misrounded (rounded twice: %lld)\n",
              static_cast<long long>(misrounded), static_cast<long long>(twice));
  bool ok = misrounded == 0 && twice > 0;
  std::printf("%-28s %-7s %-7s %12s %11s %14s %10s  %s\n", "power", "set", "path", "arguments",
              "worst ulp", "correct %", "mismatch", "worst argument");
  for (const PowerInfo& info : kPowers) {
    for (int set = 0; set < 2; ++set) {
      uint64_t seed = 1234567 + 17 * static_cast<uint64_t>(info.power) + set;
      std::vector<double> args =
          set == 0 ? DomainSet(info.power, count, seed) : EdgeSet(info.power, count / 10, seed);
      for (size_t i = 0; i * sample < args.size(); ++i) args[i] = args[i * sample];
      args.resize((args.size() + sample - 1) / sample);
      std::vector<Tally> tallies;
      Measure(info, args, paths, threads, &tallies);
      for (size_t p = 0; p < paths.size(); ++p) {
        if (!paths[p].available) {
          std::printf("%-28s %-7s %-7s  not on this CPU\n", info.name, set ? "edges" : "domain",
                      paths[p].name);
          continue;
        }
        const Tally& t = tallies[p];
        double share = t.count ? static_cast<double>(t.correct) / t.count : 1.0;
        std::printf("%-28s %-7s %-7s %12lld %11.8f %14.7f %10lld  %a\n", info.name,
                    set ? "edges" : "domain", paths[p].name, static_cast<long long>(t.count),
                    t.worst_ulp, 100 * share, static_cast<long long>(t.path_mismatches),
                    t.worst_arg);
        if (paths[p].ours && (t.correct != t.count || t.path_mismatches != 0)) { ok = false; }
      }
    }
  }
  std::fflush(stdout);
  if (check && !ok) {
    std::printf("FAILED: a result not correctly rounded, or paths that differ\n");
    return 1;
  }
  return 0;
}
