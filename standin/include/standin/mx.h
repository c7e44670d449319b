// The stand-in host's array library (libmx): arrays of every class, any
// number of dimensions, complex and sparse storage, with the host's 32-bit
// dimension interface. Beyond the operations the plug-ins call (declared in
// host_api.h), it offers what tests need to build inputs and to account for
// what a plug-in call created.
#ifndef STANDIN_MX_H
#define STANDIN_MX_H

#include <stddef.h>

#include "hostapi/host_api.h"
#include "standin/export.h"

#ifdef __cplusplus
extern "C" {
#endif

// The host's class identifiers.
typedef enum {
  kUnknownClass = 0,
  kCellClass = 1,
  kStructClass = 2,
  kLogicalClass = 3,
  kCharClass = 4,
  kVoidClass = 5,
  kDoubleClass = 6,
  kSingleClass = 7,
  kInt8Class = 8,
  kUint8Class = 9,
  kInt16Class = 10,
  kUint16Class = 11,
  kInt32Class = 12,
  kUint32Class = 13,
  kInt64Class = 14,
  kUint64Class = 15,
  kFunctionClass = 16
} StandinClassId;

// A full (not sparse) array of any class. As the host does, dimension lists
// shorter than two are padded with ones, trailing singleton dimensions past
// the second are dropped and negative dimensions count as zero. Numeric
// data starts zeroed. A data block of 16 MiB or more is reserved but not
// committed (an array may be far larger than memory as long as little of it
// is written) and, on Linux and macOS, lies between two inaccessible pages:
// its last byte is the one right before the trailing page, and it starts
// inside the page that follows the leading one. Returns null when memory runs out outside a call
// (in a call, running out ends the call as the host does).
STANDIN_API mxArray* standin_CreateArray(int class_id, int ndim, const int* dims, int complexity);

// A sparse m x n double (or logical) matrix with room for nzmax nonzeros,
// all zero. Its real data block holds nzmax values, not m * n.
STANDIN_API mxArray* standin_CreateSparse(int m, int n, int nzmax, int complexity, int logical);

STANDIN_API void mxDestroyArray(mxArray* array);
STANDIN_API int mxGetClassID(const mxArray* array);
STANDIN_API bool mxIsComplex(const mxArray* array);
STANDIN_API void* mxGetData(const mxArray* array);
STANDIN_API double* mxGetPi(const mxArray* array);
STANDIN_API size_t mxGetNumberOfElements(const mxArray* array);
// Bytes per element of the array's data (a handle's size for cells,
// structs and function handles).
STANDIN_API size_t mxGetElementSize(const mxArray* array);

// The call machinery, per thread. libmex opens a call before it enters a
// plug-in, handing over where the call's failure path lands, and closes it
// afterwards. Arrays created in between belong to the call: on success the
// arrays found in the result slots go to the caller and any other array the
// plug-in made is disposed of; on failure every array the call made is
// disposed of and the slots are cleared.
STANDIN_API void standin_BeginCall(void* failure_exit /* a jmp_buf */);
STANDIN_API void standin_EndCall(int failed, mxArray** plhs, int slots);

// Ends the open call with a message: records it and jumps to the call's
// failure exit. Never returns.
#if defined(__GNUC__)
__attribute__((noreturn))
#endif
STANDIN_API void
standin_FailCall(const char* message);

// The message of the last failed call on this thread ("" if none).
STANDIN_API const char* standin_LastErrorMessage(void);

// The index-th array the call open on this thread has created so far, or
// null: lets a test look at a result while the call is still running (from
// a fault handler, say).
STANDIN_API mxArray* standin_OpenCallArray(int index);

// How many arrays the last call closed on this thread created.
STANDIN_API int standin_ArraysCreatedInLastCall(void);

// Arrays alive in the whole process (created and not yet destroyed).
STANDIN_API long standin_LiveArrayCount(void);

// For benchmarks: with `keep` nonzero, a large data block that is freed is
// kept, and the next array of the same size reuses it (zeroed again, as a
// new array is), so that a call's result lies in memory a call before it
// already touched: its time then holds no first-touch page faults. One
// block is kept at a time, per process; 0 releases it. Not thread-safe.
STANDIN_API void standin_KeepFreedBlocks(int keep);

#ifdef __cplusplus
}
#endif

#endif  // STANDIN_MX_H
