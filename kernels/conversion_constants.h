// The constants of both conversions, each the double nearest the decimal
// written here, shared by the reference kernels and the fast kernels' steps.
//
// The forward direction (Ruvello, sRGB to L*a*b*) and the inverse (Strandol)
// use different numeric forms of the CIE constants, so a round trip is close
// to, but not exactly, the identity. The digits are those of the published
// formulas and are not to be "improved": the companding threshold, slope and
// offset are 0.00885645168, 7.78703704 and 0.137931034 (not 216/24389,
// 841/108 and 4/29); the transfer threshold is 0.03928 (not 0.04045); the L*
// threshold of the inverse is the double product of 0.008856 and 903.3 (not
// 8).
#ifndef KERNELS_CONVERSION_CONSTANTS_H
#define KERNELS_CONVERSION_CONSTANTS_H

namespace conversion_constants {

// --- Ruvello: sRGB to L*a*b* ---

// The sRGB transfer function undone: c / 12.92 up to the threshold, else
// ((c + 0.055) / 1.055)^2.4.
constexpr double kTransferThreshold = 0.03928;
constexpr double kTransferLinearDivisor = 12.92;
constexpr double kTransferOffset = 0.055;
constexpr double kTransferDivisor = 1.055;
constexpr double kTransferExponent = 2.4;

// The sRGB primaries' matrix to four decimals, rows Y, X, Z over R, G, B.
constexpr double kYFromR = 0.2126, kYFromG = 0.7152, kYFromB = 0.0722;
constexpr double kXFromR = 0.4124, kXFromG = 0.3576, kXFromB = 0.1805;
constexpr double kZFromR = 0.0193, kZFromG = 0.1192, kZFromB = 0.9505;

// The reference white; its Y is 1, and Y is not divided.
constexpr double kWhiteX = 0.9504;
constexpr double kWhiteZ = 1.0889;

// The CIE companding function: slope * t + offset up to epsilon, else the
// cube root taken as a power with the double nearest 1/3.
constexpr double kCompandingEpsilon = 0.00885645168;
constexpr double kCompandingSlope = 7.78703704;
constexpr double kCompandingOffset = 0.137931034;
constexpr double kCubeRootExponent = 0.3333333333333333;

// L* = 116 fy - 16, a* = (fx - fy) 500, b* = (fy - fz) 200.
constexpr double kLightnessScale = 116;
constexpr double kLightnessOffset = 16;
constexpr double kAScale = 500;
constexpr double kBScale = 200;

// --- Strandol: L*a*b* to sRGB ---

// fy = (L + 16) / 116, fx = fy + a / 500, fz = fy - b / 200.
constexpr double kLightnessAddend = 16;
constexpr double kLightnessDivisor = 116;
constexpr double kADivisor = 500;
constexpr double kBDivisor = 200;

// epsilon and kappa of the inverse, and the L* threshold kappa * epsilon
// as their double product, 7.9996247999999985.
constexpr double kInverseEpsilon = 0.008856;
constexpr double kKappa = 903.3;
constexpr double kLightnessThreshold = kInverseEpsilon * kKappa;

// The companding threshold: the cube root of epsilon taken as
// pow(0.008856, 0.3333333333333333), which is this double (the tests check
// it against the powers). Above it a value is cubed, else it takes the
// linear segment (116 s - 16) / 903.3.
constexpr double kCompandingThreshold = 0.20689303442296383;
constexpr double kCubeExponent = 3;

// The inverse matrix, rows R, G, B over X, Y, Z, signs included (x - c y is
// x + (-c) y exactly).
constexpr double kRFromX = 3.2404542, kRFromY = -1.5371385, kRFromZ = -0.4985314;
constexpr double kGFromX = -0.969266, kGFromY = 1.8760108, kGFromZ = 0.041556;
constexpr double kBFromX = 0.0556434, kBFromY = -0.2040259, kBFromZ = 1.0572252;

// The sRGB transfer function: v * 12.92 up to the threshold, else
// v^0.4166666666666667 * 1.055 - 0.055 (the exponent is the double nearest
// 1/2.4).
constexpr double kEncodingThreshold = 0.0031308;
constexpr double kEncodingLinearFactor = 12.92;
constexpr double kEncodingExponent = 0.4166666666666667;
constexpr double kEncodingScale = 1.055;
constexpr double kEncodingOffset = 0.055;

}  // namespace conversion_constants

#endif  // KERNELS_CONVERSION_CONSTANTS_H
