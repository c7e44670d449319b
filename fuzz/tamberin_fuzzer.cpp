// Fuzzes the Tamberin deliverable, and its limited build, through the
// stand-in host (fuzz_call.h).
#include "fuzz/fuzz_call.h"

namespace {
const standin::Plugin* g_tamberin = nullptr;
const standin::Plugin* g_limited = nullptr;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Loaded before the first input, so the plug-ins' coverage counts from it.
  g_tamberin = &fuzz_call::LoadOrDie(DELIVERABLE_DIR "/Tamberin.mexa64");
  g_limited = &fuzz_call::LoadOrDie(LIMITED_VARIANT_DIR "/Tamberin.mexa64");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  fuzz_call::RunAndCheck(bytes, size, *g_tamberin, fuzz_call::Conversion::kInverse, g_limited);
  return 0;
}
