// How the code written over lane types is inlined, in two words.
//
// COLOUR_INLINE: the conversion steps and the powers' fast paths are
// inlined into the kernels' register loops (and the powers' array loop), so
// that a register's whole conversion stays in vector registers: left to
// itself, the compiler may keep a large step out of line and pass its
// three-register values through memory.
//
// COLOUR_OUT_OF_LINE: the rare cases (a register with a lane the powers'
// fast paths do not take, a call's last pixels) are kept out of line, so
// that a loop's function holds one copy of the fast path, and its stack
// frame only what that copy needs.
#ifndef LANES_INLINING_H
#define LANES_INLINING_H

#define COLOUR_INLINE inline __attribute__((always_inline))
#define COLOUR_OUT_OF_LINE __attribute__((noinline))

#endif  // LANES_INLINING_H
