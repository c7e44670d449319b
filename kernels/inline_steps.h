// The conversion steps and the register bodies of the pixel loops are
// always inlined: the powers' fast phases inline in them (powers/), and the
// whole of a register's conversion then stays in vector registers. Left to
// itself, the compiler may keep a large step out of line and pass its
// three-register values through memory.
#ifndef KERNELS_INLINE_STEPS_H
#define KERNELS_INLINE_STEPS_H

#define KERNEL_STEP inline __attribute__((always_inline))

#endif  // KERNELS_INLINE_STEPS_H
