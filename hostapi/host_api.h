// The host operations the plug-ins call, declared from their documented
// behaviour. These are the 32-bit-dimension ("_700") forms of the array
// library (libmx) and the error operation of the plug-in library (libmex).
// Any host that exports these symbols can run the plug-ins: the commercial
// host with its compatible-array-dimensions build option, the project's
// stand-in host, or the GNU Octave adapter.
#ifndef HOSTAPI_HOST_API_H
#define HOSTAPI_HOST_API_H

#ifdef __cplusplus
extern "C" {
#endif

// Host arrays are opaque: the plug-ins only pass handles back to the host.
typedef struct mxArray_tag mxArray;

// Class identifier of a double array, and the real (not complex) flag.
enum { kHostDoubleClass = 6, kHostRealComplexity = 0 };

// True exactly when the array's class is double.
bool mxIsDouble(const mxArray* array);

// True when the array uses sparse storage (its data is not a full block).
bool mxIsSparse(const mxArray* array);

// The dimension list as 32-bit ints, valid for the whole call.
const int* mxGetDimensions_700(const mxArray* array);

// The number of entries in that list (at least 2 for every host array).
int mxGetNumberOfDimensions_700(const mxArray* array);

// Address of the first double of the array's (real) data.
double* mxGetPr(const mxArray* array);

// A new array of the given shape, class and complexity, owned by the host.
// The host ends the call itself if it cannot make one.
mxArray* mxCreateNumericArray_700(int ndim, const int* dims, int class_id, int complexity);

// Shows the message to the host user and ends the call: never returns.
#if defined(__GNUC__)
__attribute__((noreturn))
#endif
void mexErrMsgTxt(const char* message);

// The entry point every plug-in exports.
#if defined(_WIN32)
__declspec(dllexport)
#else
__attribute__((visibility("default")))
#endif
    void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]);

#ifdef __cplusplus
}
#endif

#endif  // HOSTAPI_HOST_API_H
