// An include of its own floor and one below: allowed.
#include "cpu/cpu_path.h"
#include "lanes/lanes_scalar.h"
