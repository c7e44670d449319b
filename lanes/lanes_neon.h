// Two doubles in an Advanced SIMD (NEON) register: the lane type of the NEON
// path, which every 64-bit Arm CPU has, by the contract of lanes/lanes.h. The
// exact products take the fused multiply-add that the architecture has, as
// the scalar path on 64-bit Arm does.
#ifndef LANES_LANES_NEON_H
#define LANES_LANES_NEON_H

#if !defined(__aarch64__) || !defined(__ARM_NEON)
#error "lanes_neon.h is for 64-bit Arm"
#endif

#include <arm_neon.h>
#include <stdint.h>

#include "lanes/lanes.h"

namespace lanes_neon {
namespace {

struct Doubles {
  float64x2_t v;
};
struct Bits {
  uint64x2_t v;
};
struct Mask {
  uint64x2_t v;
};  // all ones in a true lane

struct Lanes {
  using D = Doubles;
  using B = Bits;
  using M = Mask;
  static constexpr int kWidth = 2;
  static constexpr bool kHasMultiplyAdd = true;
  static Doubles Splat(double x) { return Doubles{vdupq_n_f64(x)}; }
  static Bits SplatBits(uint64_t x) { return Bits{vdupq_n_u64(x)}; }
  static Doubles Load(const double* p) { return Doubles{vld1q_f64(p)}; }
  static void Store(double* p, Doubles a) { vst1q_f64(p, a.v); }
  // A partial register has count 1: one lane loaded into both, or stored.
  static Doubles LoadFirst(const double* p, int count) {
    return count == 1 ? Doubles{vld1q_dup_f64(p)} : Load(p);
  }
  static void StoreFirst(double* p, Doubles a, int count) {
    if (count == 1) {
      vst1q_lane_f64(p, a.v, 0);
    } else {
      Store(p, a);
    }
  }
};

inline Doubles operator+(Doubles a, Doubles b) { return Doubles{vaddq_f64(a.v, b.v)}; }
inline Doubles operator-(Doubles a, Doubles b) { return Doubles{vsubq_f64(a.v, b.v)}; }
inline Doubles operator*(Doubles a, Doubles b) { return Doubles{vmulq_f64(a.v, b.v)}; }
inline Doubles operator/(Doubles a, Doubles b) { return Doubles{vdivq_f64(a.v, b.v)}; }

// lo = a * b - hi in one fused operation (fmla on -hi).
inline void TwoProduct(Doubles a, Doubles b, Doubles* hi, Doubles* lo) {
  const float64x2_t p = vmulq_f64(a.v, b.v);
  hi->v = p;
  lo->v = vfmaq_f64(vnegq_f64(p), a.v, b.v);
}

// One fused operation, which is exact there.
inline Doubles MultiplySubtractExact(Doubles a, Doubles b, Doubles c) {
  return Doubles{vfmaq_f64(vnegq_f64(c.v), a.v, b.v)};
}

inline Doubles MultiplyAdd(Doubles a, Doubles b, Doubles c) {
  return Doubles{vfmaq_f64(c.v, a.v, b.v)};
}

inline Mask operator<(Doubles a, Doubles b) { return Mask{vcltq_f64(a.v, b.v)}; }
inline Mask operator<=(Doubles a, Doubles b) { return Mask{vcleq_f64(a.v, b.v)}; }
inline Mask operator>(Doubles a, Doubles b) { return Mask{vcgtq_f64(a.v, b.v)}; }
inline Mask operator>=(Doubles a, Doubles b) { return Mask{vcgeq_f64(a.v, b.v)}; }
inline Mask operator==(Doubles a, Doubles b) { return Mask{vceqq_f64(a.v, b.v)}; }
inline Mask operator&(Mask a, Mask b) { return Mask{vandq_u64(a.v, b.v)}; }
inline Mask operator|(Mask a, Mask b) { return Mask{vorrq_u64(a.v, b.v)}; }
// A mask lane is all ones or all zeros, so its 32-bit halves agree.
inline bool Any(Mask m) { return vmaxvq_u32(vreinterpretq_u32_u64(m.v)) != 0; }
inline bool All(Mask m) { return vminvq_u32(vreinterpretq_u32_u64(m.v)) != 0; }

inline Doubles Select(Mask m, Doubles yes, Doubles no) {
  return Doubles{vbslq_f64(m.v, yes.v, no.v)};
}

// The contract's x86 rule by a compare and a select: fmin and fmax (and
// fminnm, fmaxnm) follow other NaN rules.
inline Doubles Min(Doubles a, Doubles b) { return Select(a < b, a, b); }
inline Doubles Max(Doubles a, Doubles b) { return Select(a > b, a, b); }

inline Bits AsBits(Doubles a) { return Bits{vreinterpretq_u64_f64(a.v)}; }
inline Doubles AsDoubles(Bits b) { return Doubles{vreinterpretq_f64_u64(b.v)}; }

inline Bits operator+(Bits a, Bits b) { return Bits{vaddq_u64(a.v, b.v)}; }
inline Bits operator-(Bits a, Bits b) { return Bits{vsubq_u64(a.v, b.v)}; }
inline Bits operator&(Bits a, Bits b) { return Bits{vandq_u64(a.v, b.v)}; }
inline Bits operator|(Bits a, Bits b) { return Bits{vorrq_u64(a.v, b.v)}; }
inline Mask operator<(Bits a, Bits b) { return Mask{vcltq_u64(a.v, b.v)}; }
template <int kShift>
inline Bits ShiftRight(Bits a, lanes::ShiftCount<kShift>) {
  return Bits{vshrq_n_u64(a.v, kShift)};
}
template <int kShift>
inline Bits ShiftLeft(Bits a, lanes::ShiftCount<kShift>) {
  return Bits{vshlq_n_u64(a.v, kShift)};
}

// By two scalar loads.
inline Doubles Gather(const double* table, Bits index) {
  return Doubles{vcombine_f64(vld1_f64(table + vgetq_lane_u64(index.v, 0)),
                              vld1_f64(table + vgetq_lane_u64(index.v, 1)))};
}

// Each lane's pair is one 16-byte load, and two zips sort the two pairs into
// the high and the low register.
inline void GatherPair(const double* pairs, Bits index, Doubles* hi, Doubles* lo) {
  const float64x2_t lane0 = vld1q_f64(pairs + 2 * vgetq_lane_u64(index.v, 0));
  const float64x2_t lane1 = vld1q_f64(pairs + 2 * vgetq_lane_u64(index.v, 1));
  hi->v = vzip1q_f64(lane0, lane1);
  lo->v = vzip2q_f64(lane0, lane1);
}

// The first two fields in one 16-byte load a lane.
inline void GatherRecord(const double* records, Bits index, Doubles* first, Doubles* second,
                         Doubles* third) {
  constexpr int kStride = lanes::kRecordDoubles;
  const double* r0 = records + kStride * vgetq_lane_u64(index.v, 0);
  const double* r1 = records + kStride * vgetq_lane_u64(index.v, 1);
  const float64x2_t fields0 = vld1q_f64(r0);
  const float64x2_t fields1 = vld1q_f64(r1);
  first->v = vzip1q_f64(fields0, fields1);
  second->v = vzip2q_f64(fields0, fields1);
  third->v = vcombine_f64(vld1_f64(r0 + 2), vld1_f64(r1 + 2));
}

}  // namespace
}  // namespace lanes_neon

#endif  // LANES_LANES_NEON_H
