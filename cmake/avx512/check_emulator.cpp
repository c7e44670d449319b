// The emulator's own faults, mended by the patches beside this file, stay
// mended: run on the emulated CPU with the tests' AVX-512 rows
// (cmake/Avx512Emulation.cmake), it checks the two instructions whose
// faults made correct code fail there, against plain arithmetic:
//   - a * b - (a * b) in one fused operation, the exact error of a product
//     (the powers' TwoProduct), against Dekker's splitting;
//   - vgetmantpd, the significand in [1, 2) of subnormals too (the
//     register-table phase's Mantissa), against frexp.
// Exits with 1, naming the first few wrong results, if one is wrong.
#include <immintrin.h>
#include <math.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

namespace {

uint64_t state = 0x9E3779B97F4A7C15ull;
uint64_t Next() {
  state ^= state << 13;
  state ^= state >> 7;
  state ^= state << 17;
  return state;
}
double FromBits(uint64_t bits) {
  double x;
  memcpy(&x, &bits, sizeof x);
  return x;
}

// a * b - round(a * b) exactly, by Dekker's splitting (plain operations),
// for products well inside the normal range.
double ProductError(double a, double b) {
  auto split = [](double x, double* hi, double* lo) {
    const double c = 134217729.0 * x;  // 2^27 + 1
    *hi = c - (c - x);
    *lo = x - *hi;
  };
  double ah, al, bh, bl;
  split(a, &ah, &al);
  split(b, &bh, &bl);
  const double p = a * b;
  return ((ah * bh - p) + ah * bl + al * bh) + al * bl;
}

int wrong = 0;
void Report(const char* what, double x, double y, double got, double expected) {
  if (++wrong <= 5) printf("%s(%a, %a) = %a, not %a\n", what, x, y, got, expected);
}

}  // namespace

int main() {
  constexpr int kRegisters = 1 << 16;
  for (int r = 0; r < kRegisters; ++r) {
    alignas(64) double a[8], b[8], error[8];
    for (int k = 0; k < 8; ++k) {
      // Significands of every bit pattern, exponents near 1.
      a[k] = FromBits((Next() >> 12) | (uint64_t{1023 - 8 + Next() % 16} << 52));
      b[k] = FromBits((Next() >> 12) | (uint64_t{1023 - 8 + Next() % 16} << 52));
    }
    const __m512d va = _mm512_load_pd(a), vb = _mm512_load_pd(b);
    _mm512_store_pd(error, _mm512_fmsub_pd(va, vb, _mm512_mul_pd(va, vb)));
    for (int k = 0; k < 8; ++k) {
      const double expected = ProductError(a[k], b[k]);
      if (memcmp(&error[k], &expected, sizeof expected) != 0) {
        Report("fma(a, b, -a*b) for a, b", a[k], b[k], error[k], expected);
      }
    }
  }
  for (int r = 0; r < kRegisters; ++r) {
    alignas(64) double x[8], mantissa[8];
    for (int k = 0; k < 8; ++k) x[k] = FromBits(Next() % (uint64_t{1} << 52));  // subnormal
    // Masked with every lane on: GCC 12 warns of _mm512_getmant_pd's own
    // undefined placeholder.
    _mm512_store_pd(mantissa, _mm512_mask_getmant_pd(_mm512_setzero_pd(), 0xFF, _mm512_load_pd(x),
                                                     _MM_MANT_NORM_1_2, _MM_MANT_SIGN_zero));
    for (int k = 0; k < 8; ++k) {
      if (x[k] == 0) continue;
      int exponent;
      const double expected = 2 * frexp(x[k], &exponent);
      if (mantissa[k] != expected) Report("getmant(x) for x", x[k], 0, mantissa[k], expected);
    }
  }
  printf("%d wrong results of fused products and getmant\n", wrong);
  return wrong == 0 ? 0 : 1;
}
