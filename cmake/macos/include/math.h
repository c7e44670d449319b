// What the plug-ins take from the C library's <math.h>, for the macOS cross
// build, which has no Apple SDK: the power function of libSystem. A build
// on a Mac uses the SDK's own header instead.
#ifndef COLOUR_MACOS_CROSS_MATH_H
#define COLOUR_MACOS_CROSS_MATH_H

#ifdef __cplusplus
extern "C" {
#endif

double pow(double x, double y);

#ifdef __cplusplus
}
#endif

#endif  // COLOUR_MACOS_CROSS_MATH_H
