// The scalar kernels, one pixel at a time, written over the power function
// Pow(base, exponent). With the platform's pow (reference_kernels.cpp) they
// are the reference build of the plug-ins (CMake option COLOR_REFERENCE_POW)
// and the reference that the fast kernels are tested and measured against;
// the tests also instantiate them with MPFR's correctly rounded pow.
//
// Ruvello: the sRGB transfer function inverted (threshold 0.03928, exponent
// 2.4), the sRGB primaries' matrix to four decimals, the reference white
// X = 0.9504, Z = 1.0889 (Y = 1, not divided), and the CIE companding
// function with the constants written to the digits below (0.00885645168,
// 7.78703704, 0.137931034), not their exact fractions.
//
// Strandol: the CIE inverse with epsilon = 0.008856 and kappa = 903.3 (not
// the forward direction's constants, so a round trip is close to but not
// exactly the identity), the reference white, the inverse sRGB matrix, and
// the sRGB transfer function (threshold 0.0031308, exponent
// 0.4166666666666667, the double nearest 1/2.4); with limit_output, every
// output limited to [0, 1].
//
// Every operation is one IEEE double operation in the order written; sums are
// grouped left to right.
#ifndef PLUGINS_REFERENCE_KERNELS_H
#define PLUGINS_REFERENCE_KERNELS_H

#include <stdint.h>

#include "host_api.h"

namespace reference_kernels {

using PowFunction = double (*)(double, double);

#define REFERENCE_RANGE_MESSAGE "sRGB input image has to be in the interval [0 1].\n"

// Undo the sRGB transfer function. A NaN takes the power branch.
template <PowFunction Pow>
inline double Linearise(double c) {
  if (c <= 0.03928) return c / 12.92;
  return Pow((c + 0.055) / 1.055, 2.4);
}

// The CIE companding function; the cube root is taken with pow and the
// double nearest 1/3. A NaN takes the power branch.
template <PowFunction Pow>
inline double Compand(double t) {
  if (t <= 0.00885645168) return 7.78703704 * t + 0.137931034;
  return Pow(t, 0.3333333333333333);
}

inline bool OutsideUnitRange(double c) { return c < 0 || c > 1; }

// One pass in pixel order; the first pixel with a component outside [0, 1]
// (infinities included, NaN and -0.0 not) ends the call with the range
// message after every earlier pixel has been written.
template <PowFunction Pow>
void Ruvello(const double* src, double* dst, int32_t H, int32_t W) {
  const int64_t n = int64_t(H) * int64_t(W);
  for (int64_t i = 0; i < n; ++i) {
    const double R = src[i];
    const double G = src[n + i];
    const double B = src[2 * n + i];
    if (OutsideUnitRange(R) || OutsideUnitRange(G) || OutsideUnitRange(B)) {
      mexErrMsgTxt(REFERENCE_RANGE_MESSAGE);
    }

    const double r = Linearise<Pow>(R);
    const double g = Linearise<Pow>(G);
    const double b = Linearise<Pow>(B);

    const double Y = (0.2126 * r + 0.7152 * g) + 0.0722 * b;
    const double X = ((0.4124 * r + 0.3576 * g) + 0.1805 * b) / 0.9504;
    const double Z = ((0.0193 * r + 0.1192 * g) + 0.9505 * b) / 1.0889;

    const double fy = Compand<Pow>(Y);
    const double fx = Compand<Pow>(X);
    const double fz = Compand<Pow>(Z);

    dst[i] = 116 * fy - 16;
    dst[n + i] = (fx - fy) * 500;
    dst[2 * n + i] = (fy - fz) * 200;
  }
}

// The L* threshold kappa * epsilon, the double product of the two decimals
// (7.9996247999999985), not 8.
constexpr double kLightnessThreshold = 0.008856 * 903.3;

// Inverse companding of fx and fz; `threshold` is the cube root of epsilon.
// A NaN takes the linear branch.
template <PowFunction Pow>
inline double Decompand(double s, double threshold) {
  if (s > threshold) return Pow(s, 3);
  return (116 * s - 16) / 903.3;
}

// The sRGB transfer function. A NaN takes the power branch.
template <PowFunction Pow>
inline double Encode(double v) {
  if (v <= 0.0031308) return v * 12.92;
  return Pow(v, 0.4166666666666667) * 1.055 - 0.055;
}

// Limits to [0, 1]; a NaN is left unchanged.
inline double Limit(double v, bool limit_output) {
  if (!limit_output) return v;
  if (v > 1) return 1;
  if (v < 0) return 0;
  return v;
}

template <PowFunction Pow>
void Strandol(const double* src, double* dst, int32_t H, int32_t W, bool limit_output) {
  const int64_t n = int64_t(H) * int64_t(W);
  if (n <= 0) return;
  // The companding threshold, the cube root of epsilon taken with pow:
  // 0.20689303442296383.
  const double threshold = Pow(0.008856, 0.3333333333333333);
  for (int64_t i = 0; i < n; ++i) {
    const double L = src[i];
    const double a = src[n + i];
    const double b = src[2 * n + i];

    const double fy = (L + 16) / 116;
    const double fx = fy + a / 500;
    const double fz = fy - b / 200;

    // A NaN lightness takes the linear branch.
    const double Y = L > kLightnessThreshold ? Pow(fy, 3) : L / 903.3;
    const double X = Decompand<Pow>(fx, threshold) * 0.9504;
    const double Z = Decompand<Pow>(fz, threshold) * 1.0889;

    const double R = (3.2404542 * X - 1.5371385 * Y) - 0.4985314 * Z;
    const double G = (-0.969266 * X + 1.8760108 * Y) + 0.041556 * Z;
    const double B = (0.0556434 * X - 0.2040259 * Y) + 1.0572252 * Z;

    dst[i] = Limit(Encode<Pow>(R), limit_output);
    dst[n + i] = Limit(Encode<Pow>(G), limit_output);
    dst[2 * n + i] = Limit(Encode<Pow>(B), limit_output);
  }
}

// The two kernels with the platform's pow (reference_kernels.cpp).
void RuvelloReference(const double* src, double* dst, int32_t H, int32_t W);
void StrandolReference(const double* src, double* dst, int32_t H, int32_t W, bool limit_output);

}  // namespace reference_kernels

#endif  // PLUGINS_REFERENCE_KERNELS_H
