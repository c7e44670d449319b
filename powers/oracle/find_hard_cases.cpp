// Searches for hard cases of the three non-integer powers x^2.4,
// t^0.3333333333333333 and v^0.4166666666666667: arguments whose exact power
// lies closest to a rounding boundary (the midpoint between two doubles),
// and writes them, with their correctly rounded results from MPFR, as a C++
// table for the powers' tests (powers/tests/hard_cases.h), one section per
// family:
//
//   records     the records' domain (--log2-count K): 2^K arguments per
//               power (half uniform over the reals of the domain, half
//               uniform over its doubles) go through the record phase's
//               parts (record_phase_isa.h), whose s + lo is within 2^-63 of
//               the power; those within 2^-8 ulp of a midpoint are measured
//               again with MPFR and the N closest per power are kept. With
//               --records-from FILE, the records' section of an earlier
//               output (or all of an output that has no sections) is taken
//               over instead, every entry measured again with MPFR, and the
//               run takes seconds instead of the search's quarter of an hour
//               at K = 34;
//   known       arguments once misrounded, kept whatever their distance;
//   near powers x = t^q 2^e + d ulps, |d| <= D (--near-power-ulps D), for
//               every odd integer t whose t^q has at most 53 bits and every
//               e that makes t^q 2^e a positive double (subnormals included)
//               with a finite, non-zero power: q = 5 for x^2.4 = x^(12/5),
//               q = 3 for the cube root and q = 12 for v^(5/12), so that the
//               exact power lies near t^12 2^(12e/5), t 2^(e/3), t^5 2^(5e/12);
//   log-exp     2^L arguments per power (--log-exp-log2-count L) drawn
//               uniformly over the bit patterns of the positive doubles
//               outside the records' domain (normal and subnormal; for x^2.4
//               those whose power is neither below 2^-1076 nor above the
//               overflow threshold), the range of the log-exp phase;
//   range ends  x^2.4 only (--range-ends M): for each of the M smallest
//               subnormal midpoints (k + 1/2) 2^-1074 and for the overflow
//               threshold, the double whose power lies closest to it;
//   cube ties   s with 18 significant bits whose cube has 54 (exact ties,
//               which must round to even).
//
//   find_hard_cases [--log2-count K | --records-from FILE] [--threads T]
//                   [--keep N] [--near-power-ulps D] [--log-exp-log2-count L]
//                   [--range-ends M] > hard_cases.h
//
// The file's first lines are the commands that wrote it; the records'
// arguments depend on K and T, the other families' on their options alone.
//
// The near-power and log-exp families are screened by the log-exp phase's
// own parts (log_exp_phase_isa.h): with r the phase's rounded power, the
// distance of the exact power from r is r (exp(y log x - log r) - 1), where
// both logarithms come from the phase's double-double Log (error at most
// 2^-73.98 absolute, proven in docs/powers-error-analysis.md), which puts
// y log x - log r within (y + 1) 2^-73.98 < 2^-72 of its exact value, and
// the screened distance (times r / ulp <= 2^53) within 2^-19 ulp of the
// exact one. Arguments screened
// within tau + 2 x that bound of a midpoint are measured with MPFR; when the
// N-th closest found lies beyond tau, the family runs again with tau 16
// times larger, so that no argument closer than the N kept can have been
// screened out (given the bound). The run reports on stderr the largest
// screen error it met, as a fraction of the bound.
//
// Every distance is measured with MPFR at 256 bits, or more until the
// distance is resolved: |exact - midpoint| / |neighbour - result| in the
// result's own spacing (subnormal results, results at a power of two and
// the overflow threshold included). Compiled with AVX2 and FMA; run it on a
// CPU that has them.
#include <mpfr.h>

#include <algorithm>
#include <atomic>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "lanes/lanes_avx2.h"
#include "powers/log_exp_phase_isa.h"
#include "powers/non_integer_powers_isa.h"
#include "tests/support/correctly_rounded_pow.h"
#include "tests/support/double_bits.h"

namespace {

using double_bits::BitsOf;
using double_bits::FromBits;
using double_bits::Random;
using Lanes = lanes_avx2::Lanes;
using fixed_powers::CompandRecords;
using fixed_powers::EncodeRecords;
using fixed_powers::LineariseRecords;

struct Case {
  double x;
  double rounded;   // the correctly rounded power
  double distance;  // |exact - midpoint| in ulps of the result
};

bool Closer(const Case& a, const Case& b) {
  return a.distance < b.distance || (a.distance == b.distance && a.x < b.x);
}

// The distance of x^y from the nearest midpoint, in the spacing of the
// doubles between the correctly rounded result and its neighbour on the
// side of the exact power, and the correctly rounded result
// (CorrectlyRoundedPow, rounded once). +inf stands for 2^1024 and 0 for
// itself, so that the overflow threshold DBL_MAX + ulp/2 and 2^-1075 are
// midpoints too. MPFR's default exponent range holds every exact power
// here. Aborts if the result is not the nearer of the two.
Case Measure(double x, double y) {
  const double rounded = CorrectlyRoundedPow(x, y);
  for (mpfr_prec_t precision = 256;; precision *= 2) {
    mpfr_t base, exponent, exact, result, neighbour, mid, diff, ulp;
    mpfr_inits2(precision, base, exponent, exact, result, neighbour, mid, diff, ulp,
                static_cast<mpfr_ptr>(nullptr));
    mpfr_set_d(base, x, MPFR_RNDN);
    mpfr_set_d(exponent, y, MPFR_RNDN);
    mpfr_pow(exact, base, exponent, MPFR_RNDN);
    if (std::isinf(rounded)) {
      mpfr_set_ui_2exp(result, 1, 1024, MPFR_RNDN);
    } else {
      mpfr_set_d(result, rounded, MPFR_RNDN);
    }
    // Above +inf's 2^1024 the neighbour is still DBL_MAX, below.
    const int side = std::isinf(rounded) ? -1 : mpfr_cmp(exact, result);
    Case c{x, rounded, 0.5};
    if (side != 0) {
      const double next =
          std::isinf(rounded) ? DBL_MAX : std::nextafter(rounded, side > 0 ? INFINITY : 0.0);
      if (std::isinf(next)) {
        mpfr_set_ui_2exp(neighbour, 1, 1024, MPFR_RNDN);
      } else {
        mpfr_set_d(neighbour, next, MPFR_RNDN);
      }
      mpfr_add(mid, result, neighbour, MPFR_RNDN);  // exact: two nearby doubles
      mpfr_div_2ui(mid, mid, 1, MPFR_RNDN);
      mpfr_sub(ulp, neighbour, result, MPFR_RNDN);
      mpfr_abs(ulp, ulp, MPFR_RNDN);
      mpfr_sub(diff, exact, mid, MPFR_RNDN);
      // The exact power must lie between the result and the midpoint.
      if (mpfr_sgn(diff) * side > 0) {
        std::fprintf(stderr, "MPFR's rounding of %a^%a is not the nearest\n", x, y);
        std::abort();
      }
      mpfr_abs(diff, diff, MPFR_RNDN);
      mpfr_div(diff, diff, ulp, MPFR_RNDN);
      c.distance = mpfr_get_d(diff, MPFR_RNDN);
    }
    mpfr_clears(base, exponent, exact, result, neighbour, mid, diff, ulp,
                static_cast<mpfr_ptr>(nullptr));
    // The exact power is within 2^-precision of itself, 2^(54 - precision)
    // ulps at most: resolved when the distance is well above that.
    if (c.distance > std::ldexp(1.0, 64 - static_cast<int>(precision)) || precision >= 8192) {
      if (precision >= 8192) std::fprintf(stderr, "unresolved distance for %a^%a\n", x, y);
      return c;
    }
  }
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
  std::sort(found.begin(), found.end(), Closer);
  found.erase(std::unique(found.begin(), found.end(),
                          [](const Case& a, const Case& b) { return a.x == b.x; }),
              found.end());
  if (found.size() > keep) found.resize(keep);
  std::fprintf(stderr, "records, %s: %zu kept of 2^%d arguments, closest %.3g ulp\n", name,
               found.size(), log2_count, found.empty() ? 0.0 : found[0].distance);
  return found;
}

// The screen: distances from a midpoint, in ulps, of x^y for kWidth
// positive finite arguments, from the log-exp phase's parts (see the top
// of the file), with the bound of their error.
void Screen(const double* x, double y, double* distance, double* bound, double* power) {
  using D = Lanes::D;
  constexpr int W = Lanes::kWidth;
  alignas(32) double r[W], xs[W], xa[W], rs[W], ra[W], delta[W];
  Lanes::Store(
      r, fixed_powers::LogExpPow<Lanes>(Lanes::Load(x), y, Lanes::Splat(0.0) == Lanes::Splat(0.0)));
  for (int k = 0; k < W; ++k) {
    power[k] = r[k];
    // A power rounded to 0 or +inf is measured from the double next to it.
    if (r[k] == 0.0) r[k] = 0x1p-1074;
    if (std::isinf(r[k])) r[k] = DBL_MAX;
    const bool x_small = x[k] < 0x1p-1022, r_small = r[k] < 0x1p-1022;
    xs[k] = x_small ? x[k] * 0x1p54 : x[k];
    xa[k] = x_small ? -54.0 : 0.0;
    rs[k] = r_small ? r[k] * 0x1p54 : r[k];
    ra[k] = r_small ? -54.0 : 0.0;
  }
  D lxh, lxl, lrh, lrl, zh, ze;
  fixed_powers::Log<Lanes>(Lanes::Load(xs), Lanes::Load(xa), &lxh, &lxl);
  fixed_powers::Log<Lanes>(Lanes::Load(rs), Lanes::Load(ra), &lrh, &lrl);
  const D yv = Lanes::Splat(y);
  TwoProduct(yv, lxh, &zh, &ze);
  const D zl = ze + yv * lxl;
  Lanes::Store(delta, (zh - lrh) + (zl - lrl));
  for (int k = 0; k < W; ++k) {
    const double ulp = r[k] < 0x1p-1022 ? 0x1p-1074 : std::ldexp(1.0, std::ilogb(r[k]) - 52);
    double off = std::expm1(delta[k]) * (r[k] / ulp);
    // Below a power of two the spacing halves.
    if (off < 0 && r[k] >= 0x1p-1021 && (BitsOf(r[k]) & 0x000FFFFFFFFFFFFFull) == 0) off *= 2;
    distance[k] = std::fabs((off - std::floor(off)) - 0.5);
    bound[k] = 0x1p-19;
  }
}

// The largest screen error met, as a fraction of its bound.
std::atomic<uint64_t> screen_error_bits{0};
void NoteScreenError(double screened, double measured, double bound) {
  const double ratio = std::fabs(screened - measured) / bound;
  uint64_t seen = screen_error_bits.load();
  while (ratio > FromBits(seen) && !screen_error_bits.compare_exchange_weak(seen, BitsOf(ratio))) {}
}

// The N closest of the arguments `produce(chunk, out)` lists, chunk by
// chunk (chunks 0 to chunks - 1, each a function of its number alone), by
// the screen and MPFR, with tau grown until the N-th lies within it.
template <class Produce>
std::vector<Case> Closest(const char* family, const char* name, double y, int64_t chunks,
                          const Produce& produce, double tau, int threads, size_t keep,
                          bool finite_nonzero_only) {
  for (;; tau *= 16) {
    std::vector<Case> found;
    std::mutex mutex;
    std::atomic<int64_t> next{0};
    std::atomic<int64_t> screened{0}, measured{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
      workers.emplace_back([&] {
        std::vector<double> xs;
        std::vector<Case> mine;
        int64_t my_screened = 0, my_measured = 0;
        for (int64_t chunk; (chunk = next++) < chunks;) {
          xs.clear();
          produce(chunk, &xs);
          while (xs.size() % Lanes::kWidth != 0) xs.push_back(1.0);  // 1^y: 0.5 ulp away
          for (size_t i = 0; i < xs.size(); i += Lanes::kWidth) {
            double distance[Lanes::kWidth], bound[Lanes::kWidth], power[Lanes::kWidth];
            Screen(&xs[i], y, distance, bound, power);
            for (int k = 0; k < Lanes::kWidth; ++k) {
              if (distance[k] >= tau + 2 * bound[k]) continue;
              // A power the phase rounds to 0 or +inf is not wanted here
              // (those near the ends are MPFR's to judge, below).
              if (finite_nonzero_only && (power[k] == 0.0 || std::isinf(power[k]))) continue;
              const Case c = Measure(xs[i + k], y);
              ++my_measured;
              // (Beyond the overflow threshold MPFR's distance is from the
              // threshold alone, unlike the screen's.)
              if (c.distance <= 0.5) NoteScreenError(distance[k], c.distance, bound[k]);
              if (finite_nonzero_only && (c.rounded == 0.0 || std::isinf(c.rounded))) continue;
              if (c.distance < tau) mine.push_back(c);
            }
          }
          my_screened += static_cast<int64_t>(xs.size());
          // Only the closest matter: trim now and then.
          if (mine.size() > 64 * keep) {
            std::sort(mine.begin(), mine.end(), Closer);
            mine.resize(keep * 2);
          }
        }
        std::lock_guard<std::mutex> lock(mutex);
        found.insert(found.end(), mine.begin(), mine.end());
        screened += my_screened;
        measured += my_measured;
      });
    }
    for (auto& w : workers) w.join();
    std::sort(found.begin(), found.end(), Closer);
    found.erase(std::unique(found.begin(), found.end(),
                            [](const Case& a, const Case& b) { return a.x == b.x; }),
                found.end());
    std::fprintf(stderr, "%s, %s: %lld screened, %lld measured with MPFR (tau %g), %zu collected\n",
                 family, name, static_cast<long long>(screened.load()),
                 static_cast<long long>(measured.load()), tau, found.size());
    if (found.size() >= keep || tau >= 0.5) {
      if (found.size() > keep) found.resize(keep);
      std::fprintf(stderr, "%s, %s: %zu kept, closest %.3g ulp, farthest %.3g ulp\n", family, name,
                   found.size(), found.empty() ? 0.0 : found.front().distance,
                   found.empty() ? 0.0 : found.back().distance);
      return found;
    }
  }
}

// Near exact powers: x = t^q 2^e + d ulps (see the top of the file), one
// chunk per odd t.
std::vector<Case> NearPowers(const char* name, double y, int q, int max_ulps, int threads,
                             size_t keep) {
  int64_t odd_count = 0;
  for (uint64_t t = 1;; t += 2) {
    unsigned __int128 p = 1;
    for (int i = 0; i < q; ++i) p *= t;
    if (p >> 53 != 0) break;
    ++odd_count;
  }
  const auto produce = [&](int64_t chunk, std::vector<double>* out) {
    const uint64_t t = 2 * static_cast<uint64_t>(chunk) + 1;
    uint64_t p = 1;
    for (int i = 0; i < q; ++i) p *= t;
    const double power = static_cast<double>(p);  // exact: at most 53 bits
    for (int e = -1074 - 53; e <= 1024; ++e) {
      const double x0 = std::ldexp(power, e);
      if (x0 == 0.0 || std::isinf(x0) || std::ldexp(x0, -e) != power) continue;  // not exact
      for (int d = -max_ulps; d <= max_ulps; ++d) {
        const uint64_t bits = BitsOf(x0) + static_cast<uint64_t>(static_cast<int64_t>(d));
        if (bits == 0 || bits >= 0x7FF0000000000000ull) continue;  // stays positive, finite
        out->push_back(FromBits(bits));
      }
    }
  };
  std::fprintf(stderr, "near powers, %s: %lld odd t with t^%d of at most 53 bits\n", name,
               static_cast<long long>(odd_count), q);
  return Closest("near powers", name, y, odd_count, produce, 0x1p-16, threads, keep, true);
}

// The log-exp phase's range: 2^L draws over the bit patterns of
// [lo, hi) outside the records' domain [start, end), 2^16 a chunk, each
// chunk its own generator (so the draws do not depend on the thread
// count).
std::vector<Case> LogExpRange(const char* name, double y, double lo, double hi, double start,
                              double end, int log2_count, int threads, size_t keep) {
  constexpr int kLog2Chunk = 16;
  const uint64_t lo_bits = BitsOf(lo), hi_bits = BitsOf(hi);
  const uint64_t gap = BitsOf(end) - BitsOf(start);
  const uint64_t span = hi_bits - lo_bits - gap;
  const auto produce = [&](int64_t chunk, std::vector<double>* out) {
    // Each chunk's generator starts from a scrambled state (consecutive
    // states would give shifted copies of one sequence).
    Random seeder{0x1e0e0000u + BitsOf(y) + static_cast<uint64_t>(chunk)};
    Random random{seeder.Next()};
    for (int i = 0; i < (1 << kLog2Chunk); ++i) {
      uint64_t bits = lo_bits + random.Next() % span;
      if (bits >= BitsOf(start)) bits += gap;
      out->push_back(FromBits(bits));
    }
  };
  const int64_t chunks = int64_t(1) << std::max(0, log2_count - kLog2Chunk);
  return Closest("log-exp", name, y, chunks, produce, 0x1p-22, threads, keep, false);
}

// x^2.4 at the ends of its range: for each midpoint m = (k + 1/2) 2^-1074,
// k < count, and for the overflow threshold m = 2^1024 - 2^970, the closest
// of the doubles around m^(1/y) (computed by MPFR).
std::vector<Case> RangeEnds(double y, int count) {
  std::vector<Case> ends;
  for (int k = 0; k <= count; ++k) {
    mpfr_t m, inverse;
    mpfr_inits2(256, m, inverse, static_cast<mpfr_ptr>(nullptr));
    if (k < count) {
      mpfr_set_ui_2exp(m, 2 * k + 1, -1075, MPFR_RNDN);
    } else {
      mpfr_set_ui_2exp(m, 1, 1024, MPFR_RNDN);
      mpfr_t half_ulp;
      mpfr_init2(half_ulp, 256);
      mpfr_set_ui_2exp(half_ulp, 1, 970, MPFR_RNDN);
      mpfr_sub(m, m, half_ulp, MPFR_RNDN);
      mpfr_clear(half_ulp);
    }
    mpfr_set_d(inverse, 1.0, MPFR_RNDN);
    mpfr_t yy;
    mpfr_init2(yy, 256);
    mpfr_set_d(yy, y, MPFR_RNDN);
    mpfr_div(inverse, inverse, yy, MPFR_RNDN);
    mpfr_pow(inverse, m, inverse, MPFR_RNDN);
    const double centre = mpfr_get_d(inverse, MPFR_RNDN);
    mpfr_clears(m, inverse, yy, static_cast<mpfr_ptr>(nullptr));
    if (k < count) {
      // Each step of x moves the power by a tiny fraction of 2^-1074.
      Case best{0, 0, 1.0};
      for (int d = -2; d <= 2; ++d) {
        const Case c = Measure(FromBits(BitsOf(centre) + static_cast<uint64_t>(int64_t(d))), y);
        if (Closer(c, best)) best = c;
      }
      ends.push_back(best);
    } else {
      // Each step of x moves the power by 2.4 ulps: the last double with
      // a finite power and the first that overflows.
      double x = FromBits(BitsOf(centre) - 4);
      while (!std::isinf(CorrectlyRoundedPow(std::nextafter(x, INFINITY), y))) {
        x = std::nextafter(x, INFINITY);
      }
      ends.push_back(Measure(x, y));
      ends.push_back(Measure(std::nextafter(x, INFINITY), y));
    }
  }
  std::fprintf(stderr, "range ends, x^2.4: %zu kept\n", ends.size());
  return ends;
}

struct Section {
  const char* power;  // FixedPower's name
  std::vector<Case> cases;
};

// The records' section of an earlier output, each entry measured again:
// the entries of the three non-integer powers between the records' heading
// and the next heading, or every such entry if the file has no headings.
// Also returns, in *provenance, the command the entries come from.
std::vector<Section> RecordsFrom(const char* path, std::string* provenance) {
  FILE* file = std::fopen(path, "r");
  if (file == nullptr) {
    std::fprintf(stderr, "cannot read %s\n", path);
    std::exit(1);
  }
  std::vector<std::string> lines;
  char buffer[1024];
  while (std::fgets(buffer, sizeof buffer, file) != nullptr) lines.emplace_back(buffer);
  std::fclose(file);
  const std::string kHeading = "    // Records' domain";
  const bool has_sections = std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
    return l.compare(0, kHeading.size(), kHeading) == 0;
  });
  const std::string kRecordsLine = "// Records' section found by: ";
  const std::string kGenerated = "// Generated by: find_hard_cases ";
  for (const std::string& l : lines) {
    if (l.compare(0, kRecordsLine.size(), kRecordsLine) == 0) {
      *provenance = l.substr(kRecordsLine.size());
      break;
    }
  }
  if (provenance->empty() && !has_sections && !lines.empty() &&
      lines[0].compare(0, kGenerated.size(), kGenerated) == 0) {
    // An output of the search alone: its command is the records' command.
    const std::string command = lines[0].substr(std::strlen("// Generated by: "));
    *provenance = command.substr(0, command.find(" >")) + "\n";
  }
  std::vector<Section> sections = {{"kLinearise", {}}, {"kCompand", {}}, {"kEncode", {}}};
  const double exponents[] = {LineariseRecords::kExponent, CompandRecords::kExponent,
                              EncodeRecords::kExponent};
  bool inside = !has_sections;
  for (const std::string& l : lines) {
    if (has_sections && l.compare(0, 7, "    // ") == 0) {
      inside = l.compare(0, kHeading.size(), kHeading) == 0;
      continue;
    }
    if (!inside) continue;
    char power[32];
    double x = 0, expected = 0;
    char expected_text[32];
    if (std::sscanf(l.c_str(), " {FixedPower::%31[a-zA-Z], %la, %31[^}]}", power, &x,
                    expected_text) != 3)
      continue;
    expected =
        std::string(expected_text) == "HUGE_VAL" ? HUGE_VAL : std::strtod(expected_text, nullptr);
    for (int p = 0; p < 3; ++p) {
      if (std::strcmp(power, sections[p].power) != 0) continue;
      const Case c = Measure(x, exponents[p]);
      if (BitsOf(c.rounded) != BitsOf(expected)) {
        std::fprintf(stderr, "%s: %a gives %a by MPFR, not %a\n", path, x, c.rounded, expected);
        std::exit(1);
      }
      sections[p].cases.push_back(c);
    }
  }
  for (const Section& s : sections) {
    std::fprintf(stderr, "records, %s: %zu taken over from %s\n", s.power, s.cases.size(), path);
  }
  return sections;
}

// Prints a section's cases, each (power, x) once in the whole table.
std::vector<std::pair<std::string, uint64_t>> printed;
// At most `limit` of them.
void Print(const char* power, const std::vector<Case>& cases, size_t limit) {
  size_t count = 0;
  for (const Case& c : cases) {
    if (count == limit) break;
    const auto key = std::make_pair(std::string(power), BitsOf(c.x));
    if (std::find(printed.begin(), printed.end(), key) != printed.end()) {
      std::fprintf(stderr, "%s %a already listed\n", power, c.x);
      continue;
    }
    printed.push_back(key);
    ++count;
    if (!(c.x > 0) || std::isinf(c.x)) {
      std::fprintf(stderr, "%a is not a positive double\n", c.x);
      std::exit(1);
    }
    // An overflowing power is written as HUGE_VAL (<cmath>), from the
    // overflow threshold.
    char rounded[32];
    std::snprintf(rounded, sizeof rounded, std::isinf(c.rounded) ? "HUGE_VAL" : "%a", c.rounded);
    std::printf("    {FixedPower::%s, %a, %s},  // %.3g ulp from a midpoint\n", power, c.x, rounded,
                c.distance);
  }
}

}  // namespace

int main(int argc, char** argv) {
  int log2_count = 30, threads = 8, near_power_ulps = 2, log_exp_log2_count = 32, range_ends = 8;
  size_t keep = 24;
  const char* records_from = nullptr;
  std::string options;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string arg = argv[i];
    if (arg == "--log2-count")
      log2_count = std::atoi(argv[i + 1]);
    else if (arg == "--records-from")
      records_from = argv[i + 1];
    else if (arg == "--threads")
      threads = std::atoi(argv[i + 1]);
    else if (arg == "--keep")
      keep = static_cast<size_t>(std::atoi(argv[i + 1]));
    else if (arg == "--near-power-ulps")
      near_power_ulps = std::atoi(argv[i + 1]);
    else if (arg == "--log-exp-log2-count")
      log_exp_log2_count = std::atoi(argv[i + 1]);
    else if (arg == "--range-ends")
      range_ends = std::atoi(argv[i + 1]);
    else {
      std::fprintf(stderr, "unknown option %s\n", argv[i]);
      return 1;
    }
    options += " " + arg + " " + argv[i + 1];
  }
  const double y_linearise = LineariseRecords::kExponent, y_compand = CompandRecords::kExponent,
               y_encode = EncodeRecords::kExponent;

  // Records.
  std::vector<Section> records;
  std::string records_command;
  if (records_from != nullptr) {
    records = RecordsFrom(records_from, &records_command);
  } else {
    records = {{"kLinearise", Search<LineariseRecords>("x^2.4", (0.03928 + 0.055) / 1.055, 1.0,
                                                       log2_count, threads, keep)},
               {"kCompand", Search<CompandRecords>("t^0.3333333333333333", 0.00885645168, 1.0002,
                                                   log2_count, threads, keep)},
               {"kEncode", Search<EncodeRecords>("v^0.4166666666666667", 0.0031308, 5.6, log2_count,
                                                 threads, keep)}};
    records_command = "find_hard_cases --log2-count " + std::to_string(log2_count) + " --threads " +
                      std::to_string(threads) + " --keep " + std::to_string(keep) + "\n";
  }

  // Known: once misrounded (by the log-exp phase), with their correctly
  // rounded results as MPFR gives them, checked here.
  struct Known {
    uint64_t x, rounded;
  };
  const Known known_compand[] = {{0x06ee0f632e51bffeull, 0x2cef570000000066ull},
                                 {0x2511f26b18a40001ull, 0x36fa63b258ef4abcull}};
  std::vector<Case> known;
  for (const Known& k : known_compand) {
    const Case c = Measure(FromBits(k.x), y_compand);
    if (BitsOf(c.rounded) != k.rounded) {
      std::fprintf(stderr, "known case %a: MPFR gives %a\n", FromBits(k.x), c.rounded);
      return 1;
    }
    std::fprintf(stderr, "known, t^0.3333333333333333: %a -> %a, %.3g ulp\n", c.x, c.rounded,
                 c.distance);
    known.push_back(c);
  }

  // Near exact powers.
  const auto near_linearise =
      NearPowers("x^2.4", y_linearise, 5, near_power_ulps, threads, keep + 4);
  const auto near_compand =
      NearPowers("t^0.3333333333333333", y_compand, 3, near_power_ulps, threads, keep + 4);
  const auto near_encode =
      NearPowers("v^0.4166666666666667", y_encode, 12, near_power_ulps, threads, keep + 4);
  for (const Case& k : known) {
    const bool found = std::any_of(near_compand.begin(), near_compand.end(),
                                   [&](const Case& c) { return c.x == k.x; });
    std::fprintf(stderr, "known %a %s among the near powers kept\n", k.x, found ? "is" : "is not");
  }

  // The log-exp phase's range.
  const auto log_exp_linearise =
      LogExpRange("x^2.4", y_linearise, std::exp2(-1076 / 2.4), std::exp2(1024.1 / 2.4),
                  LineariseRecords::kDomainStart, LineariseRecords::kDomainEnd, log_exp_log2_count,
                  threads, keep + 4);
  const auto log_exp_compand = LogExpRange("t^0.3333333333333333", y_compand, 0x1p-1074, INFINITY,
                                           CompandRecords::kDomainStart, CompandRecords::kDomainEnd,
                                           log_exp_log2_count, threads, keep + 4);
  const auto log_exp_encode = LogExpRange("v^0.4166666666666667", y_encode, 0x1p-1074, INFINITY,
                                          EncodeRecords::kDomainStart, EncodeRecords::kDomainEnd,
                                          log_exp_log2_count, threads, keep + 4);

  // The ends of x^2.4's range.
  const auto ends = RangeEnds(y_linearise, range_ends);

  std::fprintf(stderr, "largest screen error met: %.3g of its bound\n",
               FromBits(screen_error_bits.load()));

  // The exact commands that wrote the file (the records' arguments depend
  // on the thread count too).
  std::printf("// Generated by: find_hard_cases%s > powers/tests/hard_cases.h\n", options.c_str());
  std::printf("// Records' section found by: %s", records_command.c_str());
  std::printf(
      "// (powers/oracle/find_hard_cases.cpp, whose top comment describes each\n"
      "// section); do not edit.\n"
      "// Hard cases of the powers: arguments whose exact power lies closest to a\n"
      "// midpoint between two doubles, with the correctly rounded results of\n"
      "// MPFR (rounded once) and the distance from the midpoint in ulps of the\n"
      "// result; and exact ties of the cube (s with 18 significant bits whose\n"
      "// cube has 54), which must round to even.\n");
  std::printf("const HardCase kHardCases[] = {\n");
  std::printf("    // Records' domain: the closest found by the records' command above.\n");
  for (const Section& s : records) Print(s.power, s.cases, keep);
  std::printf("    // Known: arguments the log-exp phase has misrounded.\n");
  Print("kCompand", known, ~size_t{0});
  std::printf(
      "    // Near powers: t^q 2^e within %d ulps, t odd, t^q of at most 53 bits (q = 5, 3, 12).\n",
      near_power_ulps);
  Print("kLinearise", near_linearise, keep);
  Print("kCompand", near_compand, keep);
  Print("kEncode", near_encode, keep);
  std::printf(
      "    // Log-exp: the closest of 2^%d arguments per power outside the records' domain.\n",
      log_exp_log2_count);
  Print("kLinearise", log_exp_linearise, keep);
  Print("kCompand", log_exp_compand, keep);
  Print("kEncode", log_exp_encode, keep);
  std::printf(
      "    // Range ends: x^2.4 nearest (k + 1/2) 2^-1074 for k < %d and the overflow threshold.\n",
      range_ends);
  Print("kLinearise", ends, ~size_t{0});
  std::printf("    // Cube ties.\n");
  // Cube ties: m odd, m^3 of exactly 54 bits; s = m 2^-17 in [1, 2).
  int ties = 0;
  for (uint64_t m = (1u << 18) - 1; m > (1u << 17) && ties < 8; m -= 2) {
    const unsigned __int128 cube = static_cast<unsigned __int128>(m) * m * m;
    if (cube >> 53 != 0 && cube >> 54 == 0) {
      const double s = std::ldexp(static_cast<double>(m), -17);
      std::printf("    {FixedPower::kDecompand, %a, %a},  // a tie\n", s,
                  CorrectlyRoundedPow(s, 3.0));
      ++ties;
    }
  }
  std::printf("};\n");
  return 0;
}
