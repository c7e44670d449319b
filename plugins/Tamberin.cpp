// Tamberin: CIE 1976 L*a*b* to gamma-encoded sRGB.
//
// Per pixel: the CIE inverse with epsilon = 0.008856 and kappa = 903.3 (not
// the forward direction's constants, so a round trip is close to but not
// exactly the identity), the reference white X = 0.9504, Z = 1.0889, the
// inverse sRGB matrix, and the sRGB transfer function (threshold 0.0031308,
// exponent 0.4166666666666667, the double nearest 1/2.4). Every operation is
// one IEEE double operation in the order written; sums are grouped left to
// right.
//
// The Windows and macOS builds limit every output to [0, 1]; the Linux build
// writes the encoded values as they are. A build can choose explicitly with
// TAMBERIN_LIMIT_OUTPUT=0 or 1.
#include "gateway.h"
#include "platform_pow.h"

#ifndef TAMBERIN_LIMIT_OUTPUT
#if defined(_WIN32) || defined(__APPLE__)
#define TAMBERIN_LIMIT_OUTPUT 1
#else
#define TAMBERIN_LIMIT_OUTPUT 0
#endif
#endif

namespace {

// The L* threshold kappa * epsilon, the double product of the two decimals
// (7.9996247999999985), not 8.
constexpr double kLightnessThreshold = 0.008856 * 903.3;

// Inverse companding of fx and fz; `threshold` is the cube root of epsilon.
// A NaN takes the linear branch.
inline double Decompand(double s, double threshold) {
  if (s > threshold) return pow(s, 3);
  return (116 * s - 16) / 903.3;
}

// The sRGB transfer function. A NaN takes the power branch.
inline double Encode(double v) {
  if (v <= 0.0031308) return v * 12.92;
  return pow(v, 0.4166666666666667) * 1.055 - 0.055;
}

// Limits to [0, 1]; a NaN is left unchanged.
inline double Limit(double v) {
  if (!TAMBERIN_LIMIT_OUTPUT) return v;
  if (v > 1) return 1;
  if (v < 0) return 0;
  return v;
}

}  // namespace

void Strandol(const double* src, double* dst, int32_t H, int32_t W) {
  const int64_t n = int64_t(H) * int64_t(W);
  if (n <= 0) return;
  // The companding threshold, the cube root of epsilon taken with pow:
  // 0.20689303442296383.
  const double threshold = pow(0.008856, 0.3333333333333333);
  for (int64_t i = 0; i < n; ++i) {
    const double L = src[i];
    const double a = src[n + i];
    const double b = src[2 * n + i];

    const double fy = (L + 16) / 116;
    const double fx = fy + a / 500;
    const double fz = fy - b / 200;

    // A NaN lightness takes the linear branch.
    const double Y = L > kLightnessThreshold ? pow(fy, 3) : L / 903.3;
    const double X = Decompand(fx, threshold) * 0.9504;
    const double Z = Decompand(fz, threshold) * 1.0889;

    const double R = (3.2404542 * X - 1.5371385 * Y) - 0.4985314 * Z;
    const double G = (-0.969266 * X + 1.8760108 * Y) + 0.041556 * Z;
    const double B = (0.0556434 * X - 0.2040259 * Y) + 1.0572252 * Z;

    dst[i] = Limit(Encode(R));
    dst[n + i] = Limit(Encode(G));
    dst[2 * n + i] = Limit(Encode(B));
  }
}

void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  RunGateway(nlhs, plhs, nrhs, prhs, GATEWAY_SHAPE_MESSAGE("Lab"), Strandol);
}
