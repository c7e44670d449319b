// An include that runs upward, which the floors check must catch.
#include "powers/non_integer_powers_isa.h"
