// The host operations that the gateway calls (hostapi/host_api.h), over
// Octave's own values: the argument is read where Octave holds it, and the
// result is a block of the adapter's (octave/native/result_block.h) that
// becomes the returned NDArray. The signatures are host_api.h's, with
// mxArray written as struct mxArray_tag, the handle type it names.
//
// The operations are hidden: every plug-in file carries its own copy and
// exports its entry alone, so they never meet the host symbols of Octave's
// mex interface, which bear the same names. They keep no state: everything
// they hand out lives in the call's arrays, which RunPlugin owns.
#include "octave/native/host_adapter.h"

#include <string.h>

#include <memory>
#include <optional>
#include <vector>

#include <octave/error.h>
#include <octave/ov.h>

#include "gateway/messages.h"
#include "octave/dimension_rule.h"
#include "octave/native/result_block.h"

#define HOST_ADAPTER_OPERATION extern "C" __attribute__((visibility("hidden")))

// One host array of a call as the gateway sees it: an argument, with what
// the operations have handed out of it, or the result, with its block.
struct mxArray_tag {
  // The argument's value; null for the result.
  const octave_value* argument = nullptr;
  // Its doubles, once asked for: for a full real matrix Octave's own
  // storage, shared and not copied.
  NDArray argument_data;
  // Its dimension list in 32 bits, once asked for.
  std::vector<int> argument_dims;
  // The result's block.
  std::optional<octave_native::ResultBlock> result;
};

namespace {

// How mexErrMsgTxt ends a call in this build: the message travels up to
// RunPlugin, which raises it as Octave's error once the call's arrays are
// freed. (It names no plug-in; RunPlugin knows the name.)
struct HostMessage {
  const char* text;
};

// The gateway's result slot (plhs). It owns what the gateway stores there,
// so a call that ends in a message frees its result, block and all.
class ResultSlot {
 public:
  ResultSlot() = default;
  ~ResultSlot() { delete slot_[0]; }
  ResultSlot(const ResultSlot&) = delete;
  ResultSlot& operator=(const ResultSlot&) = delete;

  mxArray_tag** slots() { return slot_; }

  // The stored result as Octave's value (the gateway stores one whenever
  // it returns).
  octave_value TakeValue() {
    const std::unique_ptr<mxArray_tag> result(slot_[0]);
    slot_[0] = nullptr;
    return octave_value(result->result->Release());
  }

 private:
  mxArray_tag* slot_[1] = {nullptr};
};

// Runs the plug-in over the call's arguments; a message leaves it as a
// HostMessage, every array of the call freed on the way.
octave_value_list Convert(const octave_value_list& args, int nargout,
                          octave_native::PluginEntry entry) {
  const int count = args.length();
  std::vector<mxArray_tag> arguments(count);
  std::vector<const mxArray_tag*> prhs(count);
  for (int k = 0; k < count; ++k) {
    arguments[k].argument = &args(k);
    prhs[k] = &arguments[k];
  }
  ResultSlot plhs;
  entry(nargout, plhs.slots(), count, prhs.data());
  return octave_value_list(plhs.TakeValue());
}

}  // namespace

// Ends the call with the message, through RunPlugin.
HOST_ADAPTER_OPERATION [[noreturn]] void mexErrMsgTxt(const char* message) {
  throw HostMessage{message};
}

HOST_ADAPTER_OPERATION bool mxIsDouble(const mxArray_tag* array) {
  return array->argument->is_double_type();
}

HOST_ADAPTER_OPERATION bool mxIsSparse(const mxArray_tag* array) {
  return array->argument->issparse();
}

// The dimension list as 32-bit ints (octave/dimension_rule.h), valid until
// the call ends.
HOST_ADAPTER_OPERATION const int* mxGetDimensions_700(const mxArray_tag* array) {
  const dim_vector dims = array->argument->dims();
  std::vector<int>& listed = const_cast<mxArray_tag*>(array)->argument_dims;
  listed.resize(dims.ndims());
  for (int k = 0; k < dims.ndims(); ++k) listed[k] = dimension_rule::Listed(dims(k));
  return listed.data();
}

HOST_ADAPTER_OPERATION int mxGetNumberOfDimensions_700(const mxArray_tag* array) {
  return array->argument->ndims();
}

// The result's block, or the argument's doubles. A full real double matrix
// is read where it lies; any other double value (a complex one, a range, a
// diagonal matrix) is made a full real matrix first, as Octave's mex
// interface makes it, a complex one of its real part.
HOST_ADAPTER_OPERATION double* mxGetPr(const mxArray_tag* array) {
  if (array->result) return array->result->data();
  NDArray& data = const_cast<mxArray_tag*>(array)->argument_data;
  data = array->argument->array_value(true);
  return const_cast<double*>(data.data());
}

// A real double array, the one kind the gateway creates (kHostDoubleClass,
// kHostRealComplexity), of the input's own dimension list: a dimension that
// mxGetDimensions_700 could not list would give the result another shape
// than the input's.
HOST_ADAPTER_OPERATION mxArray_tag* mxCreateNumericArray_700(int ndim, const int* dims,
                                                             int class_id, int complexity) {
  (void)class_id;
  (void)complexity;
  dim_vector shape;
  shape.resize(ndim);
  for (int k = 0; k < ndim; ++k) {
    if (dimension_rule::DidNotFit(dims[k])) mexErrMsgTxt(messages::kDimensions);
    shape(k) = dims[k];
  }
  std::unique_ptr<mxArray_tag> result(new mxArray_tag);
  result->result.emplace(shape);
  return result.release();
}

namespace octave_native {

octave_value_list RunPlugin(const octave_value_list& args, int nargout, const char* name,
                            PluginEntry entry) {
  try {
    return Convert(args, nargout, entry);
  } catch (const HostMessage& message) {
    // As Octave's mex interface reports a message: opened with the
    // plug-in's name; a final line feed is dropped from what the user sees.
    const size_t length = strlen(message.text);
    if (length > 0 && message.text[length - 1] == '\n') {
      error("%s: %.*s\n", name, int(length - 1), message.text);
    }
    error("%s: %s", name, message.text);
  }
}

}  // namespace octave_native
