// Four doubles in an AVX register: the lane type of the AVX2+FMA path, by
// the contract of lanes/lanes.h. Compile only with -mavx2 -mfma.
#ifndef LANES_LANES_AVX2_H
#define LANES_LANES_AVX2_H

#if !defined(__AVX2__) || !defined(__FMA__)
#error "lanes_avx2.h needs -mavx2 -mfma"
#endif

#include <immintrin.h>
#include <stdint.h>

#include "lanes/first_lanes.h"
#include "lanes/lanes.h"

namespace lanes_avx2 {
namespace {

struct Doubles {
  __m256d v;
};
struct Bits {
  __m256i v;
};
struct Mask {
  __m256d v;
};  // all ones in a true lane

struct Lanes {
  using D = Doubles;
  using B = Bits;
  using M = Mask;
  static constexpr int kWidth = 4;
  static constexpr bool kHasMultiplyAdd = true;
  static Doubles Splat(double x) { return Doubles{_mm256_set1_pd(x)}; }
  static Bits SplatBits(uint64_t x) { return Bits{_mm256_set1_epi64x(static_cast<long long>(x))}; }
  static Doubles Load(const double* p) { return Doubles{_mm256_loadu_pd(p)}; }
  static void Store(double* p, Doubles a) { _mm256_storeu_pd(p, a.v); }
  // Through a copy of a register (lanes/first_lanes.h).
  static Doubles LoadFirst(const double* p, int count) {
    return lanes::LoadFirstThroughCopy<Lanes>(p, count);
  }
  static void StoreFirst(double* p, Doubles a, int count) {
    lanes::StoreFirstThroughCopy<Lanes>(p, a, count);
  }
};

inline Doubles operator+(Doubles a, Doubles b) { return Doubles{_mm256_add_pd(a.v, b.v)}; }
inline Doubles operator-(Doubles a, Doubles b) { return Doubles{_mm256_sub_pd(a.v, b.v)}; }
inline Doubles operator*(Doubles a, Doubles b) { return Doubles{_mm256_mul_pd(a.v, b.v)}; }
inline Doubles operator/(Doubles a, Doubles b) { return Doubles{_mm256_div_pd(a.v, b.v)}; }

inline void TwoProduct(Doubles a, Doubles b, Doubles* hi, Doubles* lo) {
  __m256d p = _mm256_mul_pd(a.v, b.v);
  hi->v = p;
  lo->v = _mm256_fmsub_pd(a.v, b.v, p);
}

// One fused operation, which is exact there.
inline Doubles MultiplySubtractExact(Doubles a, Doubles b, Doubles c) {
  return Doubles{_mm256_fmsub_pd(a.v, b.v, c.v)};
}

inline Doubles MultiplyAdd(Doubles a, Doubles b, Doubles c) {
  return Doubles{_mm256_fmadd_pd(a.v, b.v, c.v)};
}

// vminpd and vmaxpd are the contract's rule.
inline Doubles Min(Doubles a, Doubles b) { return Doubles{_mm256_min_pd(a.v, b.v)}; }
inline Doubles Max(Doubles a, Doubles b) { return Doubles{_mm256_max_pd(a.v, b.v)}; }

inline Mask operator<(Doubles a, Doubles b) { return Mask{_mm256_cmp_pd(a.v, b.v, _CMP_LT_OQ)}; }
inline Mask operator<=(Doubles a, Doubles b) { return Mask{_mm256_cmp_pd(a.v, b.v, _CMP_LE_OQ)}; }
inline Mask operator>(Doubles a, Doubles b) { return Mask{_mm256_cmp_pd(a.v, b.v, _CMP_GT_OQ)}; }
inline Mask operator>=(Doubles a, Doubles b) { return Mask{_mm256_cmp_pd(a.v, b.v, _CMP_GE_OQ)}; }
inline Mask operator==(Doubles a, Doubles b) { return Mask{_mm256_cmp_pd(a.v, b.v, _CMP_EQ_OQ)}; }
inline Mask operator&(Mask a, Mask b) { return Mask{_mm256_and_pd(a.v, b.v)}; }
inline Mask operator|(Mask a, Mask b) { return Mask{_mm256_or_pd(a.v, b.v)}; }
inline bool Any(Mask m) { return _mm256_movemask_pd(m.v) != 0; }
inline bool All(Mask m) { return _mm256_movemask_pd(m.v) == 0xF; }

inline Doubles Select(Mask m, Doubles yes, Doubles no) {
  return Doubles{_mm256_blendv_pd(no.v, yes.v, m.v)};
}

inline Bits AsBits(Doubles a) { return Bits{_mm256_castpd_si256(a.v)}; }
inline Doubles AsDoubles(Bits b) { return Doubles{_mm256_castsi256_pd(b.v)}; }

inline Bits operator+(Bits a, Bits b) { return Bits{_mm256_add_epi64(a.v, b.v)}; }
inline Bits operator-(Bits a, Bits b) { return Bits{_mm256_sub_epi64(a.v, b.v)}; }
inline Bits operator&(Bits a, Bits b) { return Bits{_mm256_and_si256(a.v, b.v)}; }
inline Bits operator|(Bits a, Bits b) { return Bits{_mm256_or_si256(a.v, b.v)}; }
// AVX2 compares signed integers: the unsigned order for lanes below 2^63.
inline Mask operator<(Bits a, Bits b) {
  return Mask{_mm256_castsi256_pd(_mm256_cmpgt_epi64(b.v, a.v))};
}
template <int kShift>
inline Bits ShiftRight(Bits a, lanes::ShiftCount<kShift>) {
  return Bits{_mm256_srli_epi64(a.v, kShift)};
}
template <int kShift>
inline Bits ShiftLeft(Bits a, lanes::ShiftCount<kShift>) {
  return Bits{_mm256_slli_epi64(a.v, kShift)};
}

// Four scalar loads, not vgatherqpd (see lanes_avx512.h).
struct Indexes {
  alignas(32) uint64_t i[4];
};
inline Indexes IndexesOf(Bits index) {
  Indexes out;
  _mm256_store_si256(reinterpret_cast<__m256i*>(out.i), index.v);
  return out;
}
inline Doubles Gather(const double* table, Bits index) {
  const Indexes x = IndexesOf(index);
  const uint64_t* i = x.i;
  return Doubles{_mm256_set_pd(table[i[3]], table[i[2]], table[i[1]], table[i[0]])};
}

// Each lane's pair is one 16-byte load, and two unpacks sort the four pairs
// into the high and the low register.
inline void GatherPair(const double* pairs, Bits index, Doubles* hi, Doubles* lo) {
  const Indexes x = IndexesOf(index);
  const uint64_t* i = x.i;
  auto pair = [pairs](uint64_t k) { return _mm_loadu_pd(pairs + 2 * k); };
  const __m256d lanes02 = _mm256_insertf128_pd(_mm256_castpd128_pd256(pair(i[0])), pair(i[2]), 1);
  const __m256d lanes13 = _mm256_insertf128_pd(_mm256_castpd128_pd256(pair(i[1])), pair(i[3]), 1);
  hi->v = _mm256_unpacklo_pd(lanes02, lanes13);
  lo->v = _mm256_unpackhi_pd(lanes02, lanes13);
}

// The first two fields come in 16-byte loads, lanes 0 and 2 in one register
// and 1 and 3 in another, which two unpacks sort; the third comes in 8-byte
// loads, two lanes to a 16-byte register. No shuffle crosses the register's
// halves (those are slow on some AVX2 CPUs).
inline void GatherRecord(const double* records, Bits index, Doubles* first, Doubles* second,
                         Doubles* third) {
  const Indexes x = IndexesOf(index);
  const uint64_t* i = x.i;
  constexpr int kStride = lanes::kRecordDoubles;
  const double* r0 = records + kStride * i[0];
  const double* r1 = records + kStride * i[1];
  const double* r2 = records + kStride * i[2];
  const double* r3 = records + kStride * i[3];
  const __m256d lanes02 =
      _mm256_insertf128_pd(_mm256_castpd128_pd256(_mm_loadu_pd(r0)), _mm_loadu_pd(r2), 1);
  const __m256d lanes13 =
      _mm256_insertf128_pd(_mm256_castpd128_pd256(_mm_loadu_pd(r1)), _mm_loadu_pd(r3), 1);
  first->v = _mm256_unpacklo_pd(lanes02, lanes13);
  second->v = _mm256_unpackhi_pd(lanes02, lanes13);
  const __m128d third01 = _mm_loadh_pd(_mm_load_sd(r0 + 2), r1 + 2);
  const __m128d third23 = _mm_loadh_pd(_mm_load_sd(r2 + 2), r3 + 2);
  third->v = _mm256_insertf128_pd(_mm256_castpd128_pd256(third01), third23, 1);
}

}  // namespace
}  // namespace lanes_avx2

#endif  // LANES_LANES_AVX2_H
