/*
 * Builds host arrays from test data, runs a plug-in on them and copies the answer back into plain
 * vectors. Convert and MessageFor share one path: MakePixelList lays the pixels out in planes,
 * Call obtains the plug-in from Load and invokes it, and the Outcome owns what came back. The
 * loaded plug-ins are the state kept here between calls. Problems in the harness itself are
 * recorded as non-fatal test failures, so these functions still return and callers must cope with
 * an empty or failed result.
 */
#include "tests/support/host_session.h"

#include <string.h>

#include <gtest/gtest.h>

namespace host_session {

Array MakeArray(int class_id, const std::vector<int>& dims, bool complex) {
  return Array(
      standin_CreateArray(class_id, static_cast<int>(dims.size()), dims.data(), complex ? 1 : 0));
}

// A size mismatch fails the test but still returns the array, with its elements left as MakeArray
// made them. The copy is also skipped for an empty array, where the data pointers may be null.
Array MakeDouble(const std::vector<int>& dims, const std::vector<double>& data) {
  Array array = MakeArray(kDoubleClass, dims);
  const size_t count = mxGetNumberOfElements(array.get());
  EXPECT_EQ(count, data.size()) << "test data does not fill the array";
  if (count == data.size() && count > 0) {
    memcpy(mxGetPr(array.get()), data.data(), count * sizeof(double));
  }
  return array;
}

Array MakePixelList(const std::vector<Pixel>& pixels) {
  const size_t n = pixels.size();
  std::vector<double> planar(3 * n);
  for (size_t i = 0; i < n; ++i) {
    // Column-major order puts channel k of pixel i at k * n + i: with n = 2, channel 2 of pixel 1
    // lands at index 5.
    for (size_t k = 0; k < 3; ++k) planar[k * n + i] = pixels[i][k];
  }
  return MakeDouble({static_cast<int>(n), 3}, planar);
}

std::vector<int> Dimensions(const mxArray* array) {
  const int* dims = mxGetDimensions_700(array);
  return std::vector<int>(dims, dims + mxGetNumberOfDimensions_700(array));
}

std::vector<double> Data(const mxArray* array) {
  const double* data = mxGetPr(array);
  return std::vector<double>(data, data + mxGetNumberOfElements(array));
}

const char* Name(Deliverable which) {
  switch (which) {
    case Deliverable::kVorlisk: return "Vorlisk";
    case Deliverable::kTamberin: return "Tamberin";
    case Deliverable::kTamberinLimited: return "TamberinLimited";
    case Deliverable::kVorliskReference: return "VorliskReference";
    case Deliverable::kTamberinReference: return "TamberinReference";
  }
  // Reached only by a value outside the enumerators; the switch has no default, so a compiler can
  // warn when a new one lacks a case.
  return "?";
}

// TAMBERIN_SHIPS_LIMITED: this platform's Tamberin deliverable is the
// limited build (Windows, macOS); otherwise it is the unlimited one and the
// limited build is the variant in LIMITED_VARIANT_DIR (Linux).
#if TAMBERIN_SHIPS_LIMITED
std::vector<Deliverable> TamberinBuilds() { return {Deliverable::kTamberinLimited}; }
Deliverable ShippedTamberin() { return Deliverable::kTamberinLimited; }
#define UNLIMITED_TAMBERIN_PATH "(no unlimited Tamberin is built for this platform)"
#define LIMITED_TAMBERIN_PATH DELIVERABLE_DIR "/Tamberin." DELIVERABLE_SUFFIX
#else
std::vector<Deliverable> TamberinBuilds() {
  return {Deliverable::kTamberin, Deliverable::kTamberinLimited};
}
Deliverable ShippedTamberin() { return Deliverable::kTamberin; }
#define UNLIMITED_TAMBERIN_PATH DELIVERABLE_DIR "/Tamberin." DELIVERABLE_SUFFIX
#define LIMITED_TAMBERIN_PATH LIMITED_VARIANT_DIR "/Tamberin." DELIVERABLE_SUFFIX
#endif

#ifdef REFERENCE_VARIANT_DIR
// Joined by literal concatenation, so `plugin` must be a string literal, not a variable.
#define REFERENCE_PATH(plugin) REFERENCE_VARIANT_DIR "/" plugin "." DELIVERABLE_SUFFIX
#else
#define REFERENCE_PATH(plugin) "(this test program has no reference build)"
#endif

// Each plug-in file is opened when a test first asks for it.
const standin::Plugin& Load(Deliverable which) {
  // Every enumerator sets this pointer, and it is dereferenced after the switch, so a new
  // enumerator needs its own case.
  const standin::Plugin* plugin = nullptr;
  switch (which) {
    case Deliverable::kVorlisk: {
      static const standin::Plugin vorlisk(DELIVERABLE_DIR "/Vorlisk." DELIVERABLE_SUFFIX);
      plugin = &vorlisk;
      break;
    }
    case Deliverable::kTamberin: {
      static const standin::Plugin tamberin(UNLIMITED_TAMBERIN_PATH);
      plugin = &tamberin;
      break;
    }
    case Deliverable::kTamberinLimited: {
      static const standin::Plugin limited(LIMITED_TAMBERIN_PATH);
      plugin = &limited;
      break;
    }
    case Deliverable::kVorliskReference: {
      static const standin::Plugin reference(REFERENCE_PATH("Vorlisk"));
      plugin = &reference;
      break;
    }
    case Deliverable::kTamberinReference: {
      static const standin::Plugin reference(REFERENCE_PATH("Tamberin"));
      plugin = &reference;
      break;
    }
  }
  // Runs on every request, not just the first, so each test that asks for an unloadable plug-in
  // fails. The reference is returned regardless; callers check loaded() before calling through it.
  if (!plugin->loaded()) ADD_FAILURE() << Name(which) << ": " << plugin->error();
  return *plugin;
}

Outcome Call(Deliverable which, const std::vector<const mxArray*>& args, int nlhs) {
  const standin::Plugin& plugin = Load(which);
  Outcome outcome;
  if (!plugin.loaded()) {
    outcome.failed = true;
    outcome.message = plugin.error();
    return outcome;
  }
  standin::CallOutcome call = plugin.Call(nlhs, args);
  outcome.failed = call.failed;
  outcome.message = call.message;
  outcome.arrays_created = call.arrays_created;
  // The outcome takes ownership of slot 0, and the other slots are destroyed at once, so extra
  // outputs requested through nlhs don't stay in the live array count.
  outcome.result.reset(call.results[0]);
  for (size_t k = 1; k < call.results.size(); ++k) mxDestroyArray(call.results[k]);
  return outcome;
}

void ExpectFailedCall(Deliverable which, const std::vector<const mxArray*>& args,
                      const std::string& message, int arrays_created, int nlhs) {
  const long live_before = standin_LiveArrayCount();
  Outcome outcome = Call(which, args, nlhs);
  EXPECT_TRUE(outcome.failed);
  EXPECT_EQ(outcome.message, message);
  EXPECT_EQ(outcome.result, nullptr);
  EXPECT_EQ(outcome.arrays_created, arrays_created);
  // `outcome` is still in scope here, so an array it held would show up in this count.
  EXPECT_EQ(standin_LiveArrayCount(), live_before);
}

std::vector<Pixel> Convert(Deliverable which, const std::vector<Pixel>& pixels) {
  Array input = MakePixelList(pixels);
  Outcome outcome = Call(which, {input.get()});
  if (outcome.failed || !outcome.result) {
    ADD_FAILURE() << Name(which) << " failed: " << outcome.message;
    // Empty input also yields an empty vector; only the recorded failure tells the two apart.
    return {};
  }
  const std::vector<double> data = Data(outcome.result.get());
  const size_t n = pixels.size();
  std::vector<Pixel> converted(n);
  for (size_t i = 0; i < n; ++i) {
    for (size_t k = 0; k < 3; ++k) converted[i][k] = data[k * n + i];
  }
  return converted;
}

std::string MessageFor(Deliverable which, const std::vector<Pixel>& pixels) {
  Array input = MakePixelList(pixels);
  // The temporary Outcome frees its result at the end of this statement, and a failed conversion
  // is not itself recorded as a test failure.
  return Call(which, {input.get()}).message;
}

}  // namespace host_session
