// An include that runs upward, which the floors check must catch.
#include "kernels/kernel_loops_isa.h"
