// The conversion formulas written out once more, straight from the
// published steps, with each branch threshold as a parameter: a test can
// thereby say which branch it expects a value to take, and check that the
// two branches really give different results there.
#ifndef TESTS_SUPPORT_LAB_MODEL_H
#define TESTS_SUPPORT_LAB_MODEL_H

#include <math.h>

#include <array>

namespace lab_model {

using Pixel = std::array<double, 3>;

struct ForwardThresholds {
  double transfer = 0.03928;
  double epsilon = 0.00885645168;
};

inline Pixel Forward(const Pixel& rgb, const ForwardThresholds& at = {}) {
  double linear[3];
  for (int k = 0; k < 3; ++k) {
    const double c = rgb[k];
    linear[k] = c <= at.transfer ? c / 12.92 : pow((c + 0.055) / 1.055, 2.4);
  }
  const double r = linear[0], g = linear[1], b = linear[2];
  const double Y = (0.2126 * r + 0.7152 * g) + 0.0722 * b;
  const double X = ((0.4124 * r + 0.3576 * g) + 0.1805 * b) / 0.9504;
  const double Z = ((0.0193 * r + 0.1192 * g) + 0.9505 * b) / 1.0889;
  auto f = [&](double t) {
    return t <= at.epsilon ? 7.78703704 * t + 0.137931034 : pow(t, 0.3333333333333333);
  };
  const double fy = f(Y), fx = f(X), fz = f(Z);
  return {116 * fy - 16, (fx - fy) * 500, (fy - fz) * 200};
}

struct InverseThresholds {
  double lightness = 0.008856 * 903.3;
  double companding = 0.20689303442296383;
  double encoding = 0.0031308;
};

// Linear RGB, before the transfer function.
inline Pixel InverseLinear(const Pixel& lab, const InverseThresholds& at = {}) {
  const double Ls = lab[0], a = lab[1], b = lab[2];
  const double fy = (Ls + 16) / 116;
  const double fx = fy + a / 500;
  const double fz = fy - b / 200;
  auto g = [&](double s) { return s > at.companding ? pow(s, 3) : (116 * s - 16) / 903.3; };
  const double Y = Ls > at.lightness ? pow(fy, 3) : Ls / 903.3;
  const double X = g(fx) * 0.9504;
  const double Z = g(fz) * 1.0889;
  return {(3.2404542 * X - 1.5371385 * Y) - 0.4985314 * Z,
          (-0.969266 * X + 1.8760108 * Y) + 0.041556 * Z,
          (0.0556434 * X - 0.2040259 * Y) + 1.0572252 * Z};
}

inline Pixel Inverse(const Pixel& lab, bool limited, const InverseThresholds& at = {}) {
  const Pixel linear = InverseLinear(lab, at);
  Pixel rgb;
  for (int k = 0; k < 3; ++k) {
    const double v = linear[k];
    double e = v <= at.encoding ? v * 12.92 : pow(v, 0.4166666666666667) * 1.055 - 0.055;
    if (limited) e = e > 1 ? 1 : (e < 0 ? 0 : e);
    rgb[k] = e;
  }
  return rgb;
}

// Equal up to the last bits a different power function may change: within
// 1e-12, relative above 1. NaN matches NaN.
inline bool Close(double actual, double expected) {
  if (isnan(expected)) return isnan(actual);
  if (isinf(expected)) return actual == expected;
  return fabs(actual - expected) <= 1e-12 * fmax(1.0, fabs(expected));
}

inline bool Close(const Pixel& actual, const Pixel& expected) {
  return Close(actual[0], expected[0]) && Close(actual[1], expected[1]) &&
         Close(actual[2], expected[2]);
}

}  // namespace lab_model

#endif  // TESTS_SUPPORT_LAB_MODEL_H
