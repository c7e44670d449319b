// Vorlisk: gamma-encoded sRGB in [0, 1] to CIE 1976 L*a*b*.
//
// Per pixel: sRGB transfer function inverted (threshold 0.03928, exponent
// 2.4), the sRGB primaries' matrix to four decimals, the reference white
// X = 0.9504, Z = 1.0889 (Y = 1, not divided), and the CIE companding
// function with the constants written to the digits below (0.00885645168,
// 7.78703704, 0.137931034), not their exact fractions. Every operation is one
// IEEE double operation in the order written; sums are grouped left to right.
#include "gateway.h"
#include "platform_pow.h"

#define VORLISK_RANGE_MESSAGE "sRGB input image has to be in the interval [0 1].\n"

namespace {

// Undo the sRGB transfer function. A NaN takes the power branch.
inline double Linearise(double c) {
  if (c <= 0.03928) return c / 12.92;
  return pow((c + 0.055) / 1.055, 2.4);
}

// The CIE companding function; the cube root is taken with pow and the
// double nearest 1/3. A NaN takes the power branch.
inline double Compand(double t) {
  if (t <= 0.00885645168) return 7.78703704 * t + 0.137931034;
  return pow(t, 0.3333333333333333);
}

inline bool OutsideUnitRange(double c) { return c < 0 || c > 1; }

}  // namespace

// One pass in pixel order; the first pixel with a component outside [0, 1]
// (infinities included, NaN and -0.0 not) ends the call with the range
// message after every earlier pixel has been written.
void Ruvello(const double* src, double* dst, int32_t H, int32_t W) {
  const int64_t n = int64_t(H) * int64_t(W);
  for (int64_t i = 0; i < n; ++i) {
    const double R = src[i];
    const double G = src[n + i];
    const double B = src[2 * n + i];
    if (OutsideUnitRange(R) || OutsideUnitRange(G) || OutsideUnitRange(B)) {
      mexErrMsgTxt(VORLISK_RANGE_MESSAGE);
    }

    const double r = Linearise(R);
    const double g = Linearise(G);
    const double b = Linearise(B);

    const double Y = (0.2126 * r + 0.7152 * g) + 0.0722 * b;
    const double X = ((0.4124 * r + 0.3576 * g) + 0.1805 * b) / 0.9504;
    const double Z = ((0.0193 * r + 0.1192 * g) + 0.9505 * b) / 1.0889;

    const double fy = Compand(Y);
    const double fx = Compand(X);
    const double fz = Compand(Z);

    dst[i] = 116 * fy - 16;
    dst[n + i] = (fx - fy) * 500;
    dst[2 * n + i] = (fy - fz) * 200;
  }
}

void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  RunGateway(nlhs, plhs, nrhs, prhs, GATEWAY_SHAPE_MESSAGE("sRGB"), Ruvello);
}
