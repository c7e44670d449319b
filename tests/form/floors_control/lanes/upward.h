// An include that runs upward, which the floors check must catch.
#include "powers/fast_pow_isa.h"
