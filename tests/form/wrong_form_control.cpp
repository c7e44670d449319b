// A library of the wrong form, for the form and fused multiply-add checks
// to reject: a plain shared library exporting a function of its own, built
// with fused multiply-add allowed (-mfma -ffp-contract=fast), so that a * b + c
// becomes one fused instruction.
#if defined(_WIN32)
#define CONTROL_API __declspec(dllexport)
#else
#define CONTROL_API __attribute__((visibility("default")))
#endif

extern "C" CONTROL_API double MultiplyAdd(double a, double b, double c) { return a * b + c; }
