// A library of the wrong form, for the form and fused multiply-add checks
// to reject: a plain shared library exporting a function of its own, built
// with fused multiply-add allowed (-ffp-contract=fast, and -mfma on x86-64),
// so that a * b + c becomes one fused instruction.
#if defined(_WIN32)
#define CONTROL_API __declspec(dllexport)
#else
#define CONTROL_API __attribute__((visibility("default")))
#endif

extern "C" CONTROL_API double MultiplyAdd(double a, double b, double c) { return a * b + c; }

// And x87 arithmetic (long double is the x87 extended format on x86-64), for
// the x87 check.
#if defined(__x86_64__) || defined(_M_X64)
extern "C" CONTROL_API double ExtendedSum(double a, double b) {
  return static_cast<double>(static_cast<long double>(a) + b);
}
#endif
