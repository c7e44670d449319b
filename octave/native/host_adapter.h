// The host of the Octave-native plug-ins (.oct files): Octave calls a
// plug-in's entry (octave/native/Vorlisk.cpp, Tamberin.cpp) with its own
// values, and RunPlugin runs the plug-in's mexFunction, the same gateway as
// every other build's, over them. The host operations that the gateway
// calls (hostapi/host_api.h) are this adapter's, over octave_value for the
// argument and over a block of the adapter's own for the result, which
// becomes the returned NDArray.
#ifndef OCTAVE_NATIVE_HOST_ADAPTER_H
#define OCTAVE_NATIVE_HOST_ADAPTER_H

#include <octave/ovl.h>

// A host array handle of the gateway (mxArray in hostapi/host_api.h, whose
// declarations this file cannot include beside Octave's: Octave's headers
// name a class mxArray of their own).
struct mxArray_tag;

// Each plug-in's own (plugins/Vorlisk.cpp, plugins/Tamberin.cpp).
extern "C" void mexFunction(int nlhs, mxArray_tag* plhs[], int nrhs, const mxArray_tag* prhs[]);

namespace octave_native {

typedef void (*PluginEntry)(int nlhs, mxArray_tag* plhs[], int nrhs, const mxArray_tag* prhs[]);

// One call of the plug-in NAME: runs ENTRY over ARGS and returns its result,
// or ends the call with Octave's error, the plug-in's message opened with
// NAME as Octave's mex interface reports it, once the call's arrays are
// freed.
octave_value_list RunPlugin(const octave_value_list& args, int nargout, const char* name,
                            PluginEntry entry);

}  // namespace octave_native

#endif  // OCTAVE_NATIVE_HOST_ADAPTER_H
