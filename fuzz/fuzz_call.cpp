/*
 * Decodes a byte string into host arrays, predicts how the plug-in must answer them, makes the
 * call and compares. RunAndCheck drives this: ReadArgument consumes the bytes in a fixed order
 * through one shared ByteReader, ExpectedMessage derives the outcome from the finished arguments,
 * and CheckConversion recomputes a successful result pixel by pixel with lab_model. Array owns the
 * host arrays, so leaving a scope frees them, and the live-array counts rely on that. A mismatch
 * ends in Fail, which aborts the process.
 */
#include "fuzz/fuzz_call.h"

#include <float.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/byte_reader.h"
#include "standin/mx.h"
#include "tests/support/lab_model.h"

namespace fuzz_call {
namespace {

constexpr size_t kMaxElements = size_t(64) << 10;

// These texts are compared whole with the plug-in's message, final newline included, so a new
// wording there needs the same change here.
const char kCountMessage[] = "Exactly one input argument required.\n";
const char kClassMessage[] = "Input data has to be double.\n";
const char kSparseMessage[] = "Input data has to be a full matrix, not a sparse one.\n";
const char kRangeMessage[] = "sRGB input image has to be in the interval [0 1].\n";

// Values at and around the edges of the two conversions: the range limits,
// the branch thresholds, and IEEE specials.
const double kSpecialValues[] = {
    std::numeric_limits<double>::quiet_NaN(),
    -std::numeric_limits<double>::quiet_NaN(),
    std::numeric_limits<double>::infinity(),
    -std::numeric_limits<double>::infinity(),
    0.0,
    -0.0,
    1.0,
    nextafter(1.0, 2.0),
    nextafter(0.0, -1.0),
    std::numeric_limits<double>::denorm_min(),
    DBL_MIN,
    DBL_MAX,
    -DBL_MAX,
    0.03928,
    nextafter(0.03928, 1.0),
    0.00885645168,
    0.5,
    -0.1,
    1.5,
    100.0,
    -10.0,
    120.0,
    7.9996247999999985,
    nextafter(7.9996247999999985, 9.0),
    0.20689303442296383,
    0.0031308,
    16.0,
    -16.0,
    1e300,
    -1e300,
};

// Aborting raises a signal, which a fuzzer records as a crash together with the input. Since it
// does not return, code after a failed check may rely on what was checked.
[[noreturn]] void Fail(const std::string& what) {
  fprintf(stderr, "fuzz check failed: %s\n", what.c_str());
  abort();
}

struct ArrayDeleter {
  void operator()(mxArray* array) const { mxDestroyArray(array); }
};
using Array = std::unique_ptr<mxArray, ArrayDeleter>;

// The snapshot stays empty for sparse matrices, for classes without numeric data and for arrays of
// no elements; the comparison after the call then skips the argument.
struct Argument {
  Array array;
  std::vector<uint8_t> bytes_before;  // the data, to check it is only read
};

double ReadValue(ByteReader& in) {
  switch (in.Byte() % 4) {
    case 0: {
      const size_t count = sizeof(kSpecialValues) / sizeof(kSpecialValues[0]);
      return kSpecialValues[in.Byte() % count];
    }
    // Dividing by 65535 makes both ends reachable: 0 gives 0.0 and 65535 gives exactly 1.0.
    case 1: return in.Read<uint16_t>() / 65535.0;
    case 2: return in.Read<double>();
    default: return in.Read<int16_t>() / 100.0;
  }
}

int ReadDimension(ByteReader& in) {
  const uint8_t selector = in.Byte();
  // Small sizes are favoured so that valid shapes turn up often: selector 13 gives 3, the channel
  // count a conversion needs.
  if (selector < 240) return selector % 10;
  if (selector < 248) return in.Read<uint16_t>();
  return in.Read<int32_t>();
}

// The element count as the host counts it (negative dimensions are zero),
// saturating at kMaxElements + 1.
size_t CountElements(const std::vector<int>& dims) {
  size_t count = 1;
  // Zeros are looked for before multiplying: {100000, 0} has no elements, but a single pass would
  // stop at 100000 and report it as too large.
  for (int d : dims) {
    if (d <= 0) return 0;
  }
  for (int d : dims) {
    // The product cannot overflow a 64-bit size_t: count is at most 2^16 before this step and d is
    // below 2^31.
    count *= size_t(d);
    if (count > kMaxElements) return kMaxElements + 1;
  }
  return count;
}

// Numeric data only: cells, structs and handles hold no bytes to fill.
size_t NumericElementBytes(const mxArray* array) {
  const int class_id = mxGetClassID(array);
  if (class_id == kCellClass || class_id == kStructClass || class_id == kFunctionClass) return 0;
  return mxGetElementSize(array);
}

// Reads one argument; false when it would be too large to convert quickly.
bool ReadArgument(ByteReader& in, Argument* argument) {
  const uint8_t class_byte = in.Byte();
  const int class_id = class_byte < 128 ? kDoubleClass : (class_byte - 128) % 17;
  const uint8_t flags = in.Byte();
  const bool complex = flags & 1;
  // The sparse bit is ignored for other classes, so such an argument is built as a full array.
  const bool sparse = (flags & 2) && (class_id == kDoubleClass || class_id == kLogicalClass);
  std::vector<int> dims(in.Byte() % 7);
  for (int& d : dims) d = ReadDimension(in);
  std::vector<double> values(in.Byte());
  for (double& value : values) value = ReadValue(in);

  if (sparse) {
    // A sparse matrix is two-dimensional; it stores up to nzmax values.
    const int m = dims.size() > 0 ? dims[0] : 0;
    // A missing row count becomes 0 and a missing column count 1; dimensions after the second are
    // read but not used. Only the columns are limited here, as compressed-column storage grows
    // with the columns and nzmax, not with the rows.
    const int n = dims.size() > 1 ? dims[1] : 1;
    if (n > int(kMaxElements)) return false;
    const int nzmax = int(values.size());
    argument->array.reset(standin_CreateSparse(m, n, nzmax, complex, class_id == kLogicalClass));
    if (!argument->array) Fail("the host could not make a small sparse matrix");
    if (class_id == kDoubleClass && nzmax > 0) {
      memcpy(mxGetPr(argument->array.get()), values.data(), values.size() * sizeof(double));
    }
  } else {
    // Counting comes before creation, so an oversized request is turned down without allocating
    // it.
    const size_t count = CountElements(dims);
    if (count > kMaxElements) return false;
    argument->array.reset(standin_CreateArray(class_id, int(dims.size()), dims.data(), complex));
    if (!argument->array) Fail("the host could not make an array of at most 64 Ki elements");
    const size_t element_bytes = NumericElementBytes(argument->array.get());
    if (element_bytes != 0 && !values.empty()) {
      uint8_t* data = static_cast<uint8_t*>(mxGetData(argument->array.get()));
      if (class_id == kDoubleClass) {
        // The values repeat: a and b over five elements give a, b, a, b, a. The check for an empty
        // list above keeps the remainder's divisor from being zero.
        for (size_t k = 0; k < count; ++k) { memcpy(data + 8 * k, &values[k % values.size()], 8); }
      } else {
        // Other classes get the values' bytes: whatever they are, they must
        // not be read as doubles.
        const uint8_t* source = reinterpret_cast<const uint8_t*>(values.data());
        const size_t source_bytes = values.size() * sizeof(double);
        for (size_t k = 0; k < count * element_bytes; ++k) data[k] = source[k % source_bytes];
      }
    }
    // The expected result is computed from the real part alone, so a plug-in that let these sevens
    // into its arithmetic would be caught.
    if (complex && count > 0 && class_id == kDoubleClass) {
      double* imag = mxGetPi(argument->array.get());
      for (size_t k = 0; k < count; ++k) imag[k] = 7.0;
    }
    if (element_bytes != 0) {
      const uint8_t* data = static_cast<const uint8_t*>(mxGetData(argument->array.get()));
      argument->bytes_before.assign(data, data + count * element_bytes);
    }
  }
  return argument->array != nullptr;
}

std::string Shown(const std::string& message) {
  std::string shown;
  for (char c : message) shown += c == '\n' ? std::string("\\n") : std::string(1, c);
  return "\"" + shown + "\"";
}

// What the call must end with: a message, or (empty) a conversion.
std::string ExpectedMessage(const std::vector<Argument>& args, Conversion conversion) {
  // The order of these returns is the order of precedence: a 4 x 4 array of another class yields
  // the class message, not the shape message. Later tests also lean on earlier ones, since the
  // data is read as doubles only once class, fullness and shape are settled.
  if (args.size() != 1) return kCountMessage;
  const mxArray* input = args[0].array.get();
  if (mxGetClassID(input) != kDoubleClass) return kClassMessage;
  if (mxIsSparse(input)) return kSparseMessage;
  const std::string shape_message =
      std::string(conversion == Conversion::kForward ? "sRGB" : "Lab") +
      " input image has to be a [H, W, 3] matrix or a [H*W 3] matrix.\n";
  const int nd = mxGetNumberOfDimensions_700(input);
  const int* dims = mxGetDimensions_700(input);
  if (nd != 2 && nd != 3) return shape_message;
  // The last dimension holds the channels: 4 x 5 x 3 and 20 x 3 pass, 3 x 5 does not.
  if (dims[nd - 1] != 3) return shape_message;
  if (conversion != Conversion::kForward) return "";
  const size_t n = mxGetNumberOfElements(input) / 3;
  const double* data = mxGetPr(input);
  for (size_t i = 0; i < n; ++i) {
    for (int k = 0; k < 3; ++k) {
      const double c = data[k * n + i];
      // Both comparisons are false for NaN, so a NaN pixel is in range and gets converted, as does
      // -0.0. The nearest double above 1 is refused.
      if (c < 0 || c > 1) return kRangeMessage;
    }
  }
  return "";
}

void CheckConversion(const mxArray* input, const mxArray* result, Conversion conversion) {
  if (mxGetClassID(result) != kDoubleClass || mxIsComplex(result) || mxIsSparse(result)) {
    Fail("the result is not a real full double array");
  }
  const int nd = mxGetNumberOfDimensions_700(input);
  // The dimension counts are compared first, so memcmp reads the same number of entries from both
  // lists.
  if (mxGetNumberOfDimensions_700(result) != nd ||
      memcmp(mxGetDimensions_700(result), mxGetDimensions_700(input), nd * sizeof(int)) != 0) {
    Fail("the result's shape is not the input's");
  }
  const size_t n = mxGetNumberOfElements(input) / 3;
  const double* src = mxGetPr(input);
  const double* dst = mxGetPr(result);
  for (size_t i = 0; i < n; ++i) {
    // Channels are stored as planes of n values: with n = 20, pixel 4 has its channels at 4, 24
    // and 44. An empty image has n = 0, and only its class and shape are checked.
    const lab_model::Pixel in{src[i], src[n + i], src[2 * n + i]};
    const lab_model::Pixel out{dst[i], dst[n + i], dst[2 * n + i]};
    const lab_model::Pixel expected =
        conversion == Conversion::kForward
            ? lab_model::Forward(in)
            : lab_model::Inverse(in, conversion == Conversion::kInverseLimited);
    for (int k = 0; k < 3; ++k) {
      if (!lab_model::Close(out[k], expected[k])) {
        char text[256];
        // Seventeen significant digits identify a double exactly, so the failing pixel can be
        // rebuilt from the message.
        snprintf(text, sizeof text,
                 "pixel %zu of %zu (%.17g, %.17g, %.17g) channel %d: %.17g, not %.17g", i, n, in[0],
                 in[1], in[2], k, out[k], expected[k]);
        Fail(text);
      }
    }
  }
}

}  // namespace

const standin::Plugin& LoadOrDie(const char* path) {
  const standin::Plugin* plugin = new standin::Plugin(path);  // lives for the process
  if (!plugin->loaded()) Fail(plugin->error());
  return *plugin;
}

void RunAndCheck(const uint8_t* bytes, size_t size, const standin::Plugin& plugin,
                 Conversion conversion, const standin::Plugin* limited_plugin) {
  ByteReader in(bytes, size);
  // Five of the eight entries are 1, because any other count ends at the count message and tests
  // nothing further.
  static const int kCounts[8] = {1, 1, 1, 1, 1, 0, 2, 3};
  const int nrhs = kCounts[in.Byte() % 8];
  const uint8_t results_byte = in.Byte();
  const int nlhs = results_byte % 3;
  const standin::Plugin* target = &plugin;
  // A results byte of 0x11 asks for two results (17 % 3) and, having bit 4 set, the limited build.
  // The expected conversion must switch along with the plug-in.
  if (limited_plugin != nullptr && (results_byte & 0x10)) {
    target = limited_plugin;
    conversion = Conversion::kInverseLimited;
  }

  const long live_at_start = standin_LiveArrayCount();
  {
    std::vector<Argument> args(nrhs);
    for (Argument& argument : args) {
      // An oversized argument skips the input and is no failure; the arguments built so far are
      // freed on return.
      if (!ReadArgument(in, &argument)) return;
    }
    std::vector<const mxArray*> handles;
    for (const Argument& argument : args) handles.push_back(argument.array.get());
    const long live_before = standin_LiveArrayCount();
    // The prediction is made before the call, so a plug-in that altered its input could not alter
    // what is expected of it.
    const std::string expected = ExpectedMessage(args, conversion);

    standin::CallOutcome outcome = target->Call(nlhs, handles);
    // The results get owners before any check, so they are freed at the end of the scope; empty
    // slots become null pointers.
    std::vector<Array> results;
    for (mxArray* result : outcome.results) results.emplace_back(result);

    if (!expected.empty()) {
      if (!outcome.failed) Fail("the call succeeded; expected " + Shown(expected));
      if (outcome.message != expected) {
        Fail("the call ended with " + Shown(outcome.message) + ", not " + Shown(expected));
      }
      for (const Array& result : results) {
        if (result) Fail("a failed call left a result");
      }
      // A range failure comes after the result exists; the gateway's own
      // failures come before anything is made.
      const int made = expected == kRangeMessage ? 1 : 0;
      if (outcome.arrays_created != made) {
        Fail("a failed call made " + std::to_string(outcome.arrays_created) + " arrays, not " +
             std::to_string(made));
      }
    } else {
      if (outcome.failed) Fail("the call ended with " + Shown(outcome.message));
      if (outcome.arrays_created != 1) {
        Fail("the call made " + std::to_string(outcome.arrays_created) + " arrays, not 1");
      }
      if (!results[0]) Fail("no result in slot 0");
      for (size_t k = 1; k < results.size(); ++k) {
        if (results[k]) Fail("a result beyond slot 0");
      }
      CheckConversion(handles[0], results[0].get(), conversion);
    }
    // The results are still alive here, so a success must leave exactly one array more than before
    // the call, and a failure none.
    if (standin_LiveArrayCount() != live_before + (outcome.failed ? 0 : 1)) {
      Fail("the call left arrays behind");
    }
    for (const Argument& argument : args) {
      const uint8_t* data = static_cast<const uint8_t*>(mxGetData(argument.array.get()));
      if (!argument.bytes_before.empty() &&
          memcmp(data, argument.bytes_before.data(), argument.bytes_before.size()) != 0) {
        Fail("the call wrote into an argument");
      }
    }
  }
  // The inner scope has ended, so arguments and results are freed and the count must be back at
  // its starting value.
  if (standin_LiveArrayCount() != live_at_start) Fail("arrays outlive the call");
}

}  // namespace fuzz_call
