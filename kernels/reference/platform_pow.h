// The platform's power function, bound on Linux to glibc's first version of
// pow. glibc 2.29 added a newer pow@GLIBC_2.29 that older systems lack;
// the original version computes the same function and loads everywhere.
// On Windows (MinGW-w64) it is the C runtime's own pow from msvcrt.dll,
// called through its import entry: a plain call would link MinGW's static
// replacement from libmingwex instead (x87 arithmetic, and error reporting
// through a global handler).
#ifndef KERNELS_REFERENCE_PLATFORM_POW_H
#define KERNELS_REFERENCE_PLATFORM_POW_H

#if defined(_WIN32) && defined(__MINGW32__)
extern "C" __declspec(dllimport) double pow(double x, double y);
#else
#include <math.h>
#endif

#if defined(__linux__) && defined(__GLIBC__) && defined(__x86_64__)
__asm__(".symver pow,pow@GLIBC_2.2.5");
#endif

#endif  // KERNELS_REFERENCE_PLATFORM_POW_H
