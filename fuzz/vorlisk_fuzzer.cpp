// Fuzzes the Vorlisk deliverable through the stand-in host (fuzz_call.h).
#include "fuzz/fuzz_call.h"

namespace {
const standin::Plugin* g_vorlisk = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Loaded before the first input, so the plug-in's coverage counts from it.
  g_vorlisk = &fuzz_call::LoadOrDie(DELIVERABLE_DIR "/Vorlisk.mexa64");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  fuzz_call::RunAndCheck(bytes, size, *g_vorlisk, fuzz_call::Conversion::kForward, nullptr);
  return 0;
}
