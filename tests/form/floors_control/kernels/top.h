// The top floor of the control.
#include "powers/upward.h"
