// The register-table phase of PowLinearise, PowCompand and PowEncode on
// AVX-512: its tables are held in zmm registers, so nothing is looked up in
// memory lane by lane. It stands in front of the record phase
// (record_phase_isa.h; through the hook of power_route_isa.h), for one
// register and for the three registers of the three-channel lane type; a
// register with a lane it does not accept takes the other phases
// (non_integer_powers_isa.h) as a whole.
//
// For x = 2^e m, m in [1, 2) (vgetmantpd), the top 5 bits of m's fraction
// (bits 47 to 51 of x) pick one of 32 intervals of m, with invc the double
// nearest the reciprocal of its centre; three 32-entry tables give invc and
// invc^-y = ih (1 + il), each held in four registers and read with two
// vpermt2pd and a blend on bit 51. The low bits of the exponent field give
// 2^(y e) = eh (1 + el) from a table of 8 (one register, vpermpd) or 16
// (two, vpermt2pd). Then, with every step's error bounded by the generator
// (powers/generate/gen_register_tables.py, docs/powers-error-analysis.md):
//
//   p + pe = m invc,  a = p - 1                    exact (|a| < 2^-6)
//   yh + ye = y a,  a2 + a2e = a^2                 exact
//   (1 + a + pe)^y = 1 + y a + c2 a^2 + ... + cn a^n + pe (y + 2 c2 a + 3 c3 a^2)
//   hp + hl = ih eh,  tables = hl + hp (il + el)   (the scale, exact, and the rest)
//
//   series = pe (y + 2 c2 a + 3 c3 a^2) + ye + a^2 (c2 + c3 a + ... + cn a^(n-2))
//   s + lo = hp (1 + yh + series) + tables (1 + w),  w = yh + series,
//
// and the rounding test is that of record_phase_isa.h. The terms of c2 a^2's size
// (2^-11 relative for x^2.4, 2^-15 for the others) are rounded three times,
// which sets the bounds: 2^-62.7 for x^2.4, 2^-66.5 for the others. Fused
// operations, as everywhere in the powers; the order of operations is the
// one the generator's analysis follows, and a change to either must be made
// in both.
//
// The tables come into registers once per call (Tables::Load), so code that
// inlines the phase into a loop (always: lanes/inlining.h) can keep them
// there; the phase keeps nothing in memory of its own. (With three registers at once, the 16 table
// registers and three chains' values do not all fit in the 32 zmm
// registers: the compiler spills some of them in the routes of
// power_route_isa.h.)
#ifndef POWERS_REGISTER_TABLE_PHASE_AVX512_H
#define POWERS_REGISTER_TABLE_PHASE_AVX512_H

#if !defined(__AVX512F__) || !defined(__AVX512DQ__)
#error "register_table_phase_avx512.h needs -mavx512f -mavx512dq"
#endif

#include "lanes/inlining.h"
#include "lanes/lanes_avx512.h"
#include "lanes/lanes_triple.h"
#include "powers/double_double_isa.h"
#include "powers/power_route_isa.h"
#include "powers/tables/record_tables.h"
#include "powers/tables/register_tables.h"

namespace fixed_powers {
namespace {
namespace register_table_phase {

using One = lanes_avx512::Lanes;
using Three = lanes_triple::Lanes<One>;
using Doubles = lanes_avx512::Doubles;

// m in [1, 2) of x = 2^e m (any value outside the domain gives garbage).
COLOUR_INLINE Doubles Mantissa(Doubles x) {
  return Doubles{_mm512_getmant_pd(x.v, _MM_MANT_NORM_1_2, _MM_MANT_SIGN_zero)};
}
COLOUR_INLINE Three::D Mantissa(Three::D x) {
  return Three::D{Mantissa(x.a), Mantissa(x.b), Mantissa(x.c)};
}

// A phase's tables in registers: 32 entries in four registers each, and
// the 8 or 16 entries of 2^(y e) in one or two.
template <class Constants>
struct Tables {
  __m512d invc0, invc1, invc2, invc3;
  __m512d high0, high1, high2, high3;
  __m512d low0, low1, low2, low3;
  __m512d exponent_high0, exponent_high1, exponent_low0, exponent_low1;

  COLOUR_INLINE static Tables Load() {
    static_assert(Constants::kExponentEntries == 8 || Constants::kExponentEntries == 16,
                  "2^(y e) in one or two registers");
    constexpr int kSecond = Constants::kExponentEntries == 16 ? 8 : 0;
    auto at = [](const double* table, int offset) { return _mm512_loadu_pd(table + offset); };
    return Tables{at(Constants::kInvC, 0),         at(Constants::kInvC, 8),
                  at(Constants::kInvC, 16),        at(Constants::kInvC, 24),
                  at(Constants::kHigh, 0),         at(Constants::kHigh, 8),
                  at(Constants::kHigh, 16),        at(Constants::kHigh, 24),
                  at(Constants::kLow, 0),          at(Constants::kLow, 8),
                  at(Constants::kLow, 16),         at(Constants::kLow, 24),
                  at(Constants::kExponentHigh, 0), at(Constants::kExponentHigh, kSecond),
                  at(Constants::kExponentLow, 0),  at(Constants::kExponentLow, kSecond)};
  }
};

// Entry i of a 32-entry table: vpermt2pd takes bits 0 to 3 of each index
// (fraction bits 47 to 50), the blend bit 4 (fraction bit 51).
COLOUR_INLINE __m512d Read32(__m512d t0, __m512d t1, __m512d t2, __m512d t3, __m512i index,
                             __mmask8 upper) {
  const __m512d lower_half = _mm512_permutex2var_pd(t0, index, t1);
  const __m512d upper_half = _mm512_permutex2var_pd(t2, index, t3);
  return _mm512_mask_blend_pd(upper, lower_half, upper_half);
}

// Entry (e + 1023) mod 8 or 16 of 2^(y e): the low bits of the exponent field.
template <class Constants>
COLOUR_INLINE __m512d ReadExponent(__m512d t0, __m512d t1, __m512i exponent_field) {
  if constexpr (Constants::kExponentEntries == 8) {
    return _mm512_permutexvar_pd(exponent_field, t0);
  } else {
    return _mm512_permutex2var_pd(t0, exponent_field, t1);
  }
}

// The entries of x's interval and exponent, one register at a time.
template <class Constants>
COLOUR_INLINE void Fetch(const Tables<Constants>& t, Doubles x, Doubles* invc, Doubles* ih,
                         Doubles* il, Doubles* eh, Doubles* el) {
  const __m512i bits = _mm512_castpd_si512(x.v);
  const __m512i interval = _mm512_srli_epi64(bits, 47);
  const __mmask8 upper = _mm512_test_epi64_mask(bits, _mm512_set1_epi64(1ll << 51));
  invc->v = Read32(t.invc0, t.invc1, t.invc2, t.invc3, interval, upper);
  ih->v = Read32(t.high0, t.high1, t.high2, t.high3, interval, upper);
  il->v = Read32(t.low0, t.low1, t.low2, t.low3, interval, upper);
  const __m512i exponent_field = _mm512_srli_epi64(bits, 52);
  eh->v = ReadExponent<Constants>(t.exponent_high0, t.exponent_high1, exponent_field);
  el->v = ReadExponent<Constants>(t.exponent_low0, t.exponent_low1, exponent_field);
}

template <class Constants>
COLOUR_INLINE void Fetch(const Tables<Constants>& t, Three::D x, Three::D* invc, Three::D* ih,
                         Three::D* il, Three::D* eh, Three::D* el) {
  Fetch(t, x.a, &invc->a, &ih->a, &il->a, &eh->a, &el->a);
  Fetch(t, x.b, &invc->b, &ih->b, &il->b, &eh->b, &el->b);
  Fetch(t, x.c, &invc->c, &ih->c, &il->c, &eh->c, &el->c);
}

// The phase for lane type L (One or Three) and the generated constants
// `Constants` (tables/register_tables.h).
template <class L, class Constants>
struct RegisterTablePhase {
  using D = typename L::D;
  using M = typename L::M;
  static constexpr bool kExists = true;

  // x^y = s + lo within the proven bound, in the lanes of the domain.
  COLOUR_INLINE static void Approximate(D x, const Tables<Constants>& t, D* s, D* lo) {
    constexpr const double* c = Constants::kSeries;
    constexpr int kCount = sizeof(Constants::kSeries) / sizeof(Constants::kSeries[0]);
    D invc, ih, il, eh, el;
    Fetch(t, x, &invc, &ih, &il, &eh, &el);
    const D y = L::Splat(Constants::kExponent);

    D p, pe, yh, ye, a2, a2e;
    TwoProduct(Mantissa(x), invc, &p, &pe);
    const D a = p - L::Splat(1.0);
    TwoProduct(y, a, &yh, &ye);
    TwoProduct(a, a, &a2, &a2e);

    // c2 + c3 a + ... + cn a^(n-2), last coefficient first.
    D horner = L::Splat(c[kCount - 1]);
    for (int k = kCount - 2; k >= 0; --k) horner = MultiplyAdd(horner, a, L::Splat(c[k]));
    // pe times the series' derivative, y + 2 c2 a + 3 c3 a^2.
    const D slope = MultiplyAdd(
        MultiplyAdd(a, L::Splat(Constants::kSlope2), L::Splat(Constants::kSlope1)), a, y);
    const D tables_low = il + el;

    // The series after y a, with a2 + a2e for a^2 and c2's low part.
    D low = MultiplyAdd(pe, slope, ye);
    low = MultiplyAdd(a2, L::Splat(Constants::kSquareLow), low);
    low = MultiplyAdd(a2e, horner, low);
    const D series = MultiplyAdd(a2, horner, low);

    // hp (1 + yh + series) + tables (1 + w), with hp + hl = ih eh exactly.
    D hp, hl, big, big_err, s_err;
    TwoProduct(ih, eh, &hp, &hl);
    const D tables = MultiplyAdd(hp, tables_low, hl);
    const D w = yh + series;
    TwoProduct(hp, yh, &big, &big_err);
    FastTwoSum(hp, big, s, &s_err);
    *lo = MultiplyAdd(hp, series, (s_err + big_err) + MultiplyAdd(tables, w, tables));
  }

  // The lanes whose *result = s + (lo + err) is proven correctly rounded.
  COLOUR_INLINE static M Accepted(D x, const Tables<Constants>& t, D* result) {
    const M in_domain =
        (x >= L::Splat(Constants::kDomainStart)) & (x < L::Splat(Constants::kDomainEnd));
    D s, lo;
    Approximate(x, t, &s, &lo);
    return in_domain & RoundingTest<L>(s, lo, Constants::kTestBound, result);
  }

  COLOUR_INLINE static M Accepted(D x, D* result) {
    return Accepted(x, Tables<Constants>::Load(), result);
  }
};

// The generated constants (tables/register_tables.h) of each power, by its
// records (tables/record_tables.h).
template <class Records>
struct ConstantsOf;
template <>
struct ConstantsOf<LineariseRecords> {
  using Constants = LineariseRegisterTables;
};
template <>
struct ConstantsOf<CompandRecords> {
  using Constants = CompandRegisterTables;
};
template <>
struct ConstantsOf<EncodeRecords> {
  using Constants = EncodeRegisterTables;
};

}  // namespace register_table_phase

// The hook (power_route_isa.h): the AVX-512 register and the three registers of
// the three-channel lane type (the one-pixel lane type runs its pixel in
// one register, so it takes the first).
template <class Records>
struct RegisterTables<lanes_avx512::Lanes, Records>
    : register_table_phase::RegisterTablePhase<
          lanes_avx512::Lanes, typename register_table_phase::ConstantsOf<Records>::Constants> {};
template <class Records>
struct RegisterTables<lanes_triple::Lanes<lanes_avx512::Lanes>, Records>
    : register_table_phase::RegisterTablePhase<
          lanes_triple::Lanes<lanes_avx512::Lanes>,
          typename register_table_phase::ConstantsOf<Records>::Constants> {};

}  // namespace
}  // namespace fixed_powers

#endif  // POWERS_REGISTER_TABLE_PHASE_AVX512_H
