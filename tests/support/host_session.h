// Test-side access to the stand-in host: building input arrays, loading the
// deliverable files and calling them as the host does.
#ifndef TESTS_SUPPORT_HOST_SESSION_H
#define TESTS_SUPPORT_HOST_SESSION_H

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "standin/loader.h"
#include "standin/mx.h"

namespace host_session {

struct ArrayDeleter {
  void operator()(mxArray* array) const { mxDestroyArray(array); }
};
using Array = std::unique_ptr<mxArray, ArrayDeleter>;

using Pixel = std::array<double, 3>;

// A full array of any class, zeroed.
Array MakeArray(int class_id, const std::vector<int>& dims, bool complex = false);

// A double array with its data in the host's (planar, column-major) order.
Array MakeDouble(const std::vector<int>& dims, const std::vector<double>& data);

// An N x 3 double array holding the pixels as rows.
Array MakePixelList(const std::vector<Pixel>& pixels);

std::vector<int> Dimensions(const mxArray* array);
std::vector<double> Data(const mxArray* array);

// The deliverables under test, loaded once per test program. kTamberin is
// Tamberin with unlimited output, kTamberinLimited with outputs limited to
// [0, 1]. Linux ships the unlimited one and tests the limited behaviour as a
// variant built beside it; Windows and macOS ship the limited one and have
// no unlimited build. kVorliskReference and kTamberinReference are the
// reference build of the shipped plug-ins (scalar kernels, the platform's
// pow), for programs built with REFERENCE_VARIANT_DIR.
enum class Deliverable {
  kVorlisk,
  kTamberin,
  kTamberinLimited,
  kVorliskReference,
  kTamberinReference,
};
const standin::Plugin& Load(Deliverable which);
const char* Name(Deliverable which);

// The Tamberin builds this platform has, and the one it ships.
std::vector<Deliverable> TamberinBuilds();
Deliverable ShippedTamberin();

struct Outcome {
  bool failed = false;
  std::string message;
  Array result;  // slot 0 after a successful call
  int arrays_created = 0;
};

Outcome Call(Deliverable which, const std::vector<const mxArray*>& args, int nlhs = 1);

// A call that must fail with `message`: it returns no result, it created
// `arrays_created` arrays (none for a gateway failure, the disposed result
// for a range failure), and the live array count is back where it was.
void ExpectFailedCall(Deliverable which, const std::vector<const mxArray*>& args,
                      const std::string& message, int arrays_created, int nlhs = 1);

// Converts pixels with a successful call; a failed call fails the test and
// yields no pixels.
std::vector<Pixel> Convert(Deliverable which, const std::vector<Pixel>& pixels);

// The message the call ends with ("" if it succeeds).
std::string MessageFor(Deliverable which, const std::vector<Pixel>& pixels);

}  // namespace host_session

#endif  // TESTS_SUPPORT_HOST_SESSION_H
