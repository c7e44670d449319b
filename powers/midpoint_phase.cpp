// Deciding x^y against midpoints (midpoint_phase.h).
//
// A Wide number is a mantissa of up to `limbs` 64-bit words, its top bit
// set, times a power of two. A product of two is exact where its words fit
// in `limbs`; beyond, it keeps the top `limbs` words: it truncates, so the
// kept value v of an exact w satisfies w (1 - u) < v <= w with
// u = 2^(1 - 64 limbs).
//
// Powers by repeated squaring: in x^Y (Y of 53 bits, computed from the top
// bit down: a squaring, then a product by x where Y's bit is set) each
// truncation's factor (1 - d) is raised to 2^(the squarings after it), so
// the computed A' satisfies A (1 - u)^W <= A' <= A with W < 2^52 + 2^52; in
// M^(2^k) (k squarings) W < 2^k <= 2^54. Since W u <= 1/2,
// A <= A' / (1 - W u) <= A' (1 + 2 W u) <= A' (1 + 2^-s), s = 64 limbs - 56,
// and so for B. Hence A' > B' (1 + 2^-s) proves A > B, and
// B' > A' (1 + 2^-s) proves A < B; otherwise the comparison is repeated with
// twice the words.
//
// The plug-ins link no C library on some hosts, so nothing here may become
// a call to memcpy or memset: no aggregate is copied or cleared, and no loop
// only copies or clears words (a product is written where it is used next).
#include "powers/midpoint_phase.h"

#include <stdint.h>

namespace fixed_powers {
namespace {

using Limb = uint64_t;
using Wide128 = unsigned __int128;
using Exponent = __int128;  // |exponents| reach 1075 * 2^53

// The value is sum of words[first + i] 2^(64 i), i < count, times
// 2^exponent; words below `first` are left over from the product.
struct Wide {
  Limb words[2 * kMaxLimbs];
  int first;
  int count;
  Exponent exponent;
  const Limb* mantissa() const { return words + first; }
};

int BitLength(uint64_t v) { return v == 0 ? 0 : 64 - __builtin_clzll(v); }

// *w = m * 2^e for 0 < m < 2^64, one word with its top bit set.
void SetInteger(Wide* w, uint64_t m, Exponent e) {
  const int shift = 64 - BitLength(m);
  w->words[0] = m << shift;
  w->first = 0;
  w->count = 1;
  w->exponent = e - shift;
}

// *out = a * b, kept to `limbs` words; out is neither a nor b.
template <int limbs>
void Multiply(Wide* out, const Wide& a, const Wide& b) {
  const Limb* x = a.mantissa();
  const Limb* y = b.mantissa();
  Limb* p = out->words;
  // Row 0 writes the words that later rows add to.
  Limb carry = 0;
  for (int j = 0; j < b.count; ++j) {
    const Wide128 t = static_cast<Wide128>(x[0]) * y[j] + carry;
    p[j] = static_cast<Limb>(t);
    carry = static_cast<Limb>(t >> 64);
  }
  p[b.count] = carry;
  for (int i = 1; i < a.count; ++i) {
    carry = 0;
    for (int j = 0; j < b.count; ++j) {
      const Wide128 t = static_cast<Wide128>(x[i]) * y[j] + p[i + j] + carry;
      p[i + j] = static_cast<Limb>(t);
      carry = static_cast<Limb>(t >> 64);
    }
    p[i + b.count] = carry;
  }
  const int words = a.count + b.count;
  Exponent exponent = a.exponent + b.exponent;
  // Both top bits are set, so the product's top bit is its last or the one
  // below; shift that one up.
  if ((p[words - 1] >> 63) == 0) {
    for (int i = words - 1; i > 0; --i) p[i] = (p[i] << 1) | (p[i - 1] >> 63);
    p[0] <<= 1;
    exponent -= 1;
  }
  out->count = words < limbs ? words : limbs;
  out->first = words - out->count;
  out->exponent = exponent + 64 * out->first;
}

// Word i (0 <= i <= n) of an n-word mantissa times 2^shift, shift 0 or 1.
Limb ShiftedWord(const Limb* m, int n, int shift, int i) {
  const Limb word = i < n ? m[i] : 0;
  if (shift == 0) return word;
  return (word << 1) | (i > 0 ? m[i - 1] >> 63 : 0);
}

// Word i of the (n + 1)-word v shifted right by s bits.
Limb RightShiftedWord(const Limb* v, int n, int s, int i) {
  const int words = s / 64, bits = s % 64;
  const int at = i + words;
  const Limb low = at <= n ? v[at] : 0;
  const Limb high = at + 1 <= n ? v[at + 1] : 0;
  return bits == 0 ? low : (low >> bits) | (high << (64 - bits));
}

// Whether d >= (m >> s) + 2, which implies d > m 2^-s; both n + 1 words,
// d overwritten.
bool ExceedsShifted(Limb* d, const Limb* m, int n, int s) {
  Limb borrow = 2;
  for (int i = 0; i <= n; ++i) {
    const Limb next = d[i] < borrow;
    d[i] -= borrow;
    borrow = next;
  }
  if (borrow != 0) return false;  // d < 2
  for (int i = n; i >= 0; --i) {
    const Limb shifted = RightShiftedWord(m, n, s, i);
    if (d[i] != shifted) return d[i] > shifted;
  }
  return true;
}

// +1 when a > b (1 + 2^-s) is proven, -1 when b > a (1 + 2^-s), 0 if neither;
// a and b of `limbs` words each.
int CompareWithSlack(const Wide& a, const Wide& b, int limbs, int s) {
  // Each value lies in [2^(top - 1), 2^top), top = exponent + 64 limbs.
  if (a.exponent > b.exponent + 1) return 1;  // a >= 2 b
  if (b.exponent > a.exponent + 1) return -1;
  const Exponent common = a.exponent < b.exponent ? a.exponent : b.exponent;
  const int shift_a = a.exponent != common, shift_b = b.exponent != common;
  const int n = limbs;
  Limb x[kMaxLimbs + 1], y[kMaxLimbs + 1];
  for (int i = 0; i <= n; ++i) {
    x[i] = ShiftedWord(a.mantissa(), n, shift_a, i);
    y[i] = ShiftedWord(b.mantissa(), n, shift_b, i);
  }
  int order = 0;
  for (int i = n; i >= 0 && order == 0; --i) {
    if (x[i] != y[i]) order = x[i] > y[i] ? 1 : -1;
  }
  if (order == 0) return 0;
  Limb* larger = order > 0 ? x : y;
  const Limb* smaller = order > 0 ? y : x;
  // larger - smaller, in place.
  Limb borrow = 0;
  for (int i = 0; i <= n; ++i) {
    const Limb next = (larger[i] < smaller[i]) | (larger[i] - smaller[i] < borrow);
    larger[i] = larger[i] - smaller[i] - borrow;
    borrow = next;
  }
  return ExceedsShifted(larger, smaller, n, s) ? order : 0;
}

// A double's bits as m * 2^e, m < 2^53 (an infinity as 2^1024).
void Decompose(uint64_t bits, uint64_t* m, Exponent* e) {
  const uint64_t biased = (bits >> 52) & 0x7FF;
  const uint64_t fraction = bits & 0x000FFFFFFFFFFFFFull;
  *m = biased == 0 ? fraction : fraction | (1ull << 52);
  *e = biased == 0 ? -1074 : static_cast<Exponent>(biased) - 1075;
}

uint64_t BitsOf(double v) {
  uint64_t b;
  __builtin_memcpy(&b, &v, sizeof b);
  return b;
}

double FromBits(uint64_t b) {
  double v;
  __builtin_memcpy(&v, &b, sizeof v);
  return v;
}

struct Midpoint {
  uint64_t m;  // odd, below 2^55
  Exponent e;
};

// The midpoint between the double of these bits (0 < bits <= +inf's) and the
// one below. Below a power of two the spacing halves, but at the smallest
// normal, whose neighbour below is the largest subnormal.
Midpoint MidpointBelow(uint64_t bits) {
  uint64_t m;
  Exponent e;
  Decompose(bits, &m, &e);
  if (m == (1ull << 52) && (bits >> 52) > 1) return {4 * m - 1, e - 2};
  return {2 * m - 1, e - 1};
}

// The midpoint between the double of these bits (finite, >= 0) and the one
// above (for the largest double: the threshold of overflow).
Midpoint MidpointAbove(uint64_t bits) {
  uint64_t m;
  Exponent e;
  Decompose(bits, &m, &e);
  return {2 * m + 1, e - 1};
}

// x = mx 2^ex and y = Y / 2^k.
struct Power {
  uint64_t mx;
  Exponent ex;
  uint64_t big_y;
  int k;
};

// x^Y and M^(2^k), kept to `limbs` words as described above, in two of
// the buffers (the others hold what they passed through): *a and *b point
// to them.
template <int limbs>
void Powers(const Power& p, const Midpoint& midpoint, Wide (*buffers)[3], const Wide** a,
            const Wide** b) {
  Wide& x = (*buffers)[0];
  Wide* from = &(*buffers)[1];
  Wide* to = &(*buffers)[2];
  SetInteger(&x, p.mx, p.ex);
  SetInteger(from, p.mx, p.ex);
  auto step = [&](const Wide& factor) {
    Multiply<limbs>(to, *from, factor);
    Wide* done = to;
    to = from;
    from = done;
  };
  for (int bit = BitLength(p.big_y) - 2; bit >= 0; --bit) {
    step(*from);
    if ((p.big_y >> bit) & 1) step(x);
  }
  *a = from;
  // M^(2^k) in x's buffer and the one x^Y left free.
  Wide* power = &x;
  Wide* spare = to;
  SetInteger(power, midpoint.m, midpoint.e);
  for (int i = 0; i < p.k; ++i) {
    Multiply<limbs>(spare, *power, *power);
    Wide* done = spare;
    spare = power;
    power = done;
  }
  *b = power;
}

// Whether x^y > M, proven.
bool PowerExceeds(const Power& p, const Midpoint& midpoint, int first_limbs) {
  static_assert(kMaxLimbs == 32, "the precisions below");
  for (int limbs = first_limbs;; limbs *= 2) {
    Wide buffers[3];
    const Wide* a;
    const Wide* b;
    switch (limbs) {
      case 1: Powers<1>(p, midpoint, &buffers, &a, &b); break;
      case 2: Powers<2>(p, midpoint, &buffers, &a, &b); break;
      case 4: Powers<4>(p, midpoint, &buffers, &a, &b); break;
      case 8: Powers<8>(p, midpoint, &buffers, &a, &b); break;
      case 16: Powers<16>(p, midpoint, &buffers, &a, &b); break;
      default: Powers<32>(p, midpoint, &buffers, &a, &b); break;
    }
    const int order = CompareWithSlack(*a, *b, limbs, 64 * limbs - 56);
    if (order != 0) return order > 0;
    // Undecided at the widest precision (never met: midpoint_phase.h): the
    // computed values' order.
    if (limbs == kMaxLimbs) {
      if (a->exponent != b->exponent) return a->exponent > b->exponent;
      for (int i = limbs - 1; i >= 0; --i) {
        if (a->mantissa()[i] != b->mantissa()[i]) return a->mantissa()[i] > b->mantissa()[i];
      }
      return false;
    }
  }
}

}  // namespace

double RoundByMidpoints(double x, double y, double candidate, int first_limbs) {
  Power p;
  Decompose(BitsOf(x), &p.mx, &p.ex);
  Exponent ey;
  Decompose(BitsOf(y), &p.big_y, &ey);
  p.k = static_cast<int>(-ey);
  while ((p.big_y & 1) == 0) {
    p.big_y >>= 1;
    p.k -= 1;
  }
  constexpr uint64_t kInfinityBits = 0x7FF0000000000000ull;
  uint64_t bits = BitsOf(candidate);
  // Down while x^y lies below the midpoint under the result, then up while
  // it lies above the one over it: then the two enclose x^y.
  while (bits > 0 && !PowerExceeds(p, MidpointBelow(bits), first_limbs)) --bits;
  while (bits < kInfinityBits && PowerExceeds(p, MidpointAbove(bits), first_limbs)) ++bits;
  return FromBits(bits);
}

}  // namespace fixed_powers
