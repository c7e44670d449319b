// The platform's power function, bound on Linux to glibc's first version of
// pow. glibc 2.29 added a newer pow@GLIBC_2.29 that older systems lack;
// the original version computes the same function and loads everywhere.
#ifndef PLUGINS_PLATFORM_POW_H
#define PLUGINS_PLATFORM_POW_H

#include <math.h>

#if defined(__linux__) && defined(__GLIBC__) && defined(__x86_64__)
__asm__(".symver pow,pow@GLIBC_2.2.5");
#endif

#endif  // PLUGINS_PLATFORM_POW_H
