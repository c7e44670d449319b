// The control of check_unfused_steps.sh: a "kernel" step that the compiler
// fuses (built with -ffp-contract=fast, and -mfma on x86-64), with a
// "power" inlined into it whose explicit fused multiply-add comes from a
// powers/ folder. The check must reject this file for the step's fused
// operation, and only for it.
#include "tests/form/unfused_control/powers/control_power.h"

double ControlStep(double a, double b, double c) { return ControlPower(a, b, c) * (a * c + b); }
