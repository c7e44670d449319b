// Eight doubles in a ZMM register: the lane type of the AVX-512 path, by the
// contract of lanes/lanes.h. Compile only with -mavx512f -mavx512dq (and
// AVX2/FMA).
#ifndef LANES_LANES_AVX512_H
#define LANES_LANES_AVX512_H

#if !defined(__AVX512F__) || !defined(__AVX512DQ__) || !defined(__AVX2__) || !defined(__FMA__)
#error "lanes_avx512.h needs -mavx512f -mavx512dq -mavx2 -mfma"
#endif

// GCC 12 reports its own AVX-512 headers' deliberately undefined "__Y = __Y"
// placeholders as uninitialised; the warning points into the header.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <immintrin.h>
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
#include <stdint.h>

#include "lanes/lanes.h"

namespace lanes_avx512 {
namespace {

struct Doubles {
  __m512d v;
};
struct Bits {
  __m512i v;
};
struct Mask {
  __mmask8 v;
};

struct Lanes {
  using D = Doubles;
  using B = Bits;
  using M = Mask;
  static constexpr int kWidth = 8;
  static constexpr bool kHasMultiplyAdd = true;
  static Doubles Splat(double x) { return Doubles{_mm512_set1_pd(x)}; }
  static Bits SplatBits(uint64_t x) { return Bits{_mm512_set1_epi64(static_cast<long long>(x))}; }
  static Doubles Load(const double* p) { return Doubles{_mm512_loadu_pd(p)}; }
  static void Store(double* p, Doubles a) { _mm512_storeu_pd(p, a.v); }
  // By masked loads and stores, which touch no memory in the lanes they
  // leave out; a load fills those lanes with p[count - 1].
  static __mmask8 FirstLanes(int count) { return static_cast<__mmask8>((1u << count) - 1); }
  static Doubles LoadFirst(const double* p, int count) {
    return Doubles{_mm512_mask_loadu_pd(_mm512_set1_pd(p[count - 1]), FirstLanes(count), p)};
  }
  static void StoreFirst(double* p, Doubles a, int count) {
    _mm512_mask_storeu_pd(p, FirstLanes(count), a.v);
  }
};

inline Doubles operator+(Doubles a, Doubles b) { return Doubles{_mm512_add_pd(a.v, b.v)}; }
inline Doubles operator-(Doubles a, Doubles b) { return Doubles{_mm512_sub_pd(a.v, b.v)}; }
inline Doubles operator*(Doubles a, Doubles b) { return Doubles{_mm512_mul_pd(a.v, b.v)}; }
inline Doubles operator/(Doubles a, Doubles b) { return Doubles{_mm512_div_pd(a.v, b.v)}; }

inline void TwoProduct(Doubles a, Doubles b, Doubles* hi, Doubles* lo) {
  __m512d p = _mm512_mul_pd(a.v, b.v);
  hi->v = p;
  lo->v = _mm512_fmsub_pd(a.v, b.v, p);
}

// One fused operation, which is exact there.
inline Doubles MultiplySubtractExact(Doubles a, Doubles b, Doubles c) {
  return Doubles{_mm512_fmsub_pd(a.v, b.v, c.v)};
}

inline Doubles MultiplyAdd(Doubles a, Doubles b, Doubles c) {
  return Doubles{_mm512_fmadd_pd(a.v, b.v, c.v)};
}

// vminpd and vmaxpd are the contract's rule.
inline Doubles Min(Doubles a, Doubles b) { return Doubles{_mm512_min_pd(a.v, b.v)}; }
inline Doubles Max(Doubles a, Doubles b) { return Doubles{_mm512_max_pd(a.v, b.v)}; }

inline Mask operator<(Doubles a, Doubles b) {
  return Mask{_mm512_cmp_pd_mask(a.v, b.v, _CMP_LT_OQ)};
}
inline Mask operator<=(Doubles a, Doubles b) {
  return Mask{_mm512_cmp_pd_mask(a.v, b.v, _CMP_LE_OQ)};
}
inline Mask operator>(Doubles a, Doubles b) {
  return Mask{_mm512_cmp_pd_mask(a.v, b.v, _CMP_GT_OQ)};
}
inline Mask operator>=(Doubles a, Doubles b) {
  return Mask{_mm512_cmp_pd_mask(a.v, b.v, _CMP_GE_OQ)};
}
inline Mask operator==(Doubles a, Doubles b) {
  return Mask{_mm512_cmp_pd_mask(a.v, b.v, _CMP_EQ_OQ)};
}
inline Mask operator&(Mask a, Mask b) { return Mask{static_cast<__mmask8>(a.v & b.v)}; }
inline Mask operator|(Mask a, Mask b) { return Mask{static_cast<__mmask8>(a.v | b.v)}; }
inline bool Any(Mask m) { return m.v != 0; }
inline bool All(Mask m) { return m.v == 0xFF; }

inline Doubles Select(Mask m, Doubles yes, Doubles no) {
  return Doubles{_mm512_mask_blend_pd(m.v, no.v, yes.v)};
}

inline Bits AsBits(Doubles a) { return Bits{_mm512_castpd_si512(a.v)}; }
inline Doubles AsDoubles(Bits b) { return Doubles{_mm512_castsi512_pd(b.v)}; }

inline Bits operator+(Bits a, Bits b) { return Bits{_mm512_add_epi64(a.v, b.v)}; }
inline Bits operator-(Bits a, Bits b) { return Bits{_mm512_sub_epi64(a.v, b.v)}; }
inline Bits operator&(Bits a, Bits b) { return Bits{_mm512_and_si512(a.v, b.v)}; }
inline Bits operator|(Bits a, Bits b) { return Bits{_mm512_or_si512(a.v, b.v)}; }
// AVX-512 compares unsigned integers: the contract's order in every lane.
inline Mask operator<(Bits a, Bits b) { return Mask{_mm512_cmplt_epu64_mask(a.v, b.v)}; }
template <int kShift>
inline Bits ShiftRight(Bits a, lanes::ShiftCount<kShift>) {
  return Bits{_mm512_srli_epi64(a.v, kShift)};
}
template <int kShift>
inline Bits ShiftLeft(Bits a, lanes::ShiftCount<kShift>) {
  return Bits{_mm512_slli_epi64(a.v, kShift)};
}

// Eight scalar loads, not vgatherqpd: with the microcode mitigation of
// gather data sampling a gather is slow (docs/performance-history.md).
struct Indexes {
  alignas(64) uint64_t i[8];
};
inline Indexes IndexesOf(Bits index) {
  Indexes out;
  _mm512_store_si512(reinterpret_cast<__m512i*>(out.i), index.v);
  return out;
}
inline Doubles Gather(const double* table, Bits index) {
  const Indexes x = IndexesOf(index);
  const uint64_t* i = x.i;
  return Doubles{_mm512_set_pd(table[i[7]], table[i[6]], table[i[5]], table[i[4]], table[i[3]],
                               table[i[2]], table[i[1]], table[i[0]])};
}

// Each lane's pair is one 16-byte load, and two unpacks sort the eight pairs
// into the high and the low register.
inline void GatherPair(const double* pairs, Bits index, Doubles* hi, Doubles* lo) {
  const Indexes x = IndexesOf(index);
  const uint64_t* i = x.i;
  auto pair = [pairs](uint64_t k) { return _mm_loadu_pd(pairs + 2 * k); };
  auto two = [&pair](uint64_t low, uint64_t high) {
    return _mm256_insertf128_pd(_mm256_castpd128_pd256(pair(low)), pair(high), 1);
  };
  const __m512d even =
      _mm512_insertf64x4(_mm512_castpd256_pd512(two(i[0], i[2])), two(i[4], i[6]), 1);
  const __m512d odd =
      _mm512_insertf64x4(_mm512_castpd256_pd512(two(i[1], i[3])), two(i[5], i[7]), 1);
  hi->v = _mm512_unpacklo_pd(even, odd);
  lo->v = _mm512_unpackhi_pd(even, odd);
}

// By scalar loads, as in Gather.
inline void GatherRecord(const double* records, Bits index, Doubles* first, Doubles* second,
                         Doubles* third) {
  const Indexes x = IndexesOf(index);
  const uint64_t* i = x.i;
  auto field = [records, i](int f) {
    constexpr int kStride = lanes::kRecordDoubles;
    return _mm512_set_pd(records[kStride * i[7] + f], records[kStride * i[6] + f],
                         records[kStride * i[5] + f], records[kStride * i[4] + f],
                         records[kStride * i[3] + f], records[kStride * i[2] + f],
                         records[kStride * i[1] + f], records[kStride * i[0] + f]);
  };
  first->v = field(0);
  second->v = field(1);
  third->v = field(2);
}

}  // namespace
}  // namespace lanes_avx512

#endif  // LANES_LANES_AVX512_H
