// The scalar kernels, one pixel at a time, written over the power function
// Pow(base, exponent): each step of the conversions exactly as the formulas
// write it. With the platform's pow (reference_kernels.cpp) they are the
// reference build of the plug-ins (CMake option COLOUR_REFERENCE_POW) and the
// reference that the fast kernels are tested and measured against; the tests
// also instantiate them with MPFR's correctly rounded pow.
//
// Ruvello: the sRGB transfer function undone, the sRGB primaries' matrix,
// the reference white and the CIE companding function. Strandol: the CIE
// inverse with its own epsilon and kappa, the reference white, the inverse
// matrix and the sRGB transfer function; with limit_output, every output
// limited to [0, 1]. The constants and their digits are in
// conversion_constants.h.
//
// Every operation is one IEEE double operation in the order written (no
// fused multiply-add, no reassociation, true divisions), with
// round-to-nearest; sums are grouped left to right.
#ifndef KERNELS_REFERENCE_REFERENCE_KERNELS_H
#define KERNELS_REFERENCE_REFERENCE_KERNELS_H

#include <stdint.h>

#include "kernels/conversion_constants.h"

namespace reference_kernels {

using PowFunction = double (*)(double, double);

// The formulas name the constants unqualified.
using namespace conversion_constants;

// Undo the sRGB transfer function. A NaN takes the power branch.
template <PowFunction Pow>
inline double Linearise(double c) {
  if (c <= kTransferThreshold) return c / kTransferLinearDivisor;
  return Pow((c + kTransferOffset) / kTransferDivisor, kTransferExponent);
}

// The CIE companding function; the cube root is taken with pow and the
// double nearest 1/3. A NaN takes the power branch.
template <PowFunction Pow>
inline double Compand(double t) {
  if (t <= kCompandingEpsilon) { return kCompandingSlope * t + kCompandingOffset; }
  return Pow(t, kCubeRootExponent);
}

inline bool OutsideUnitRange(double c) { return c < 0 || c > 1; }

// One pass in pixel order. Returns n = H * W, or the index of the first
// pixel with a component outside [0, 1] (infinities included, NaN and -0.0
// not), every earlier pixel written and none after.
template <PowFunction Pow>
int64_t Ruvello(const double* src, double* dst, int32_t H, int32_t W) {
  const int64_t n = int64_t(H) * int64_t(W);
  for (int64_t i = 0; i < n; ++i) {
    const double R = src[i];
    const double G = src[n + i];
    const double B = src[2 * n + i];
    if (OutsideUnitRange(R) || OutsideUnitRange(G) || OutsideUnitRange(B)) return i;

    const double r = Linearise<Pow>(R);
    const double g = Linearise<Pow>(G);
    const double b = Linearise<Pow>(B);

    const double Y = (kYFromR * r + kYFromG * g) + kYFromB * b;
    const double X = ((kXFromR * r + kXFromG * g) + kXFromB * b) / kWhiteX;
    const double Z = ((kZFromR * r + kZFromG * g) + kZFromB * b) / kWhiteZ;

    const double fy = Compand<Pow>(Y);
    const double fx = Compand<Pow>(X);
    const double fz = Compand<Pow>(Z);

    dst[i] = kLightnessScale * fy - kLightnessOffset;
    dst[n + i] = (fx - fy) * kAScale;
    dst[2 * n + i] = (fy - fz) * kBScale;
  }
  return n < 0 ? 0 : n;
}

// Inverse companding of fx and fz; `threshold` is the cube root of epsilon.
// A NaN takes the linear branch.
template <PowFunction Pow>
inline double Decompand(double s, double threshold) {
  if (s > threshold) return Pow(s, kCubeExponent);
  return (kLightnessDivisor * s - kLightnessAddend) / kKappa;
}

// The sRGB transfer function. A NaN takes the power branch.
template <PowFunction Pow>
inline double Encode(double v) {
  if (v <= kEncodingThreshold) return v * kEncodingLinearFactor;
  return Pow(v, kEncodingExponent) * kEncodingScale - kEncodingOffset;
}

// Limits to [0, 1]; a NaN is left unchanged.
inline double Limit(double v, bool limit_output) {
  if (!limit_output) return v;
  if (v > 1) return 1;
  if (v < 0) return 0;
  return v;
}

// One pass in pixel order; every pixel converts. Returns n = H * W.
template <PowFunction Pow>
int64_t Strandol(const double* src, double* dst, int32_t H, int32_t W, bool limit_output) {
  const int64_t n = int64_t(H) * int64_t(W);
  if (n <= 0) return 0;
  // The companding threshold, the cube root of epsilon taken with pow.
  const double threshold = Pow(kInverseEpsilon, kCubeRootExponent);
  for (int64_t i = 0; i < n; ++i) {
    const double Ls = src[i];
    const double a = src[n + i];
    const double b = src[2 * n + i];

    const double fy = (Ls + kLightnessAddend) / kLightnessDivisor;
    const double fx = fy + a / kADivisor;
    const double fz = fy - b / kBDivisor;

    // A NaN lightness takes the linear branch.
    const double Y = Ls > kLightnessThreshold ? Pow(fy, kCubeExponent) : Ls / kKappa;
    const double X = Decompand<Pow>(fx, threshold) * kWhiteX;
    const double Z = Decompand<Pow>(fz, threshold) * kWhiteZ;

    const double R = (kRFromX * X + kRFromY * Y) + kRFromZ * Z;
    const double G = (kGFromX * X + kGFromY * Y) + kGFromZ * Z;
    const double B = (kBFromX * X + kBFromY * Y) + kBFromZ * Z;

    dst[i] = Limit(Encode<Pow>(R), limit_output);
    dst[n + i] = Limit(Encode<Pow>(G), limit_output);
    dst[2 * n + i] = Limit(Encode<Pow>(B), limit_output);
  }
  return n;
}

// The two kernels with the platform's pow (reference_kernels.cpp).
int64_t RuvelloReference(const double* src, double* dst, int32_t H, int32_t W);
int64_t StrandolReference(const double* src, double* dst, int32_t H, int32_t W, bool limit_output);

}  // namespace reference_kernels

#endif  // KERNELS_REFERENCE_REFERENCE_KERNELS_H
