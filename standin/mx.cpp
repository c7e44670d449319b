// The stand-in array library. Arrays keep their dimension list as 32-bit
// ints (the interface the plug-ins use) and their data in zeroed blocks
// (storage.h) that cost memory only where they are written.
#include "standin/mx.h"

#include <stdint.h>
#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <new>
#include <vector>

#include "standin/call_record.h"
#include "standin/storage.h"

struct mxArray_tag {
  int class_id = kUnknownClass;
  bool complex = false;
  bool sparse = false;
  std::vector<int> dims;
  void* real = nullptr;
  void* imag = nullptr;
  size_t value_bytes = 0;  // of real, and of imag
  // Sparse storage (compressed columns): row indices and column starts.
  int* row_index = nullptr;
  int* column_start = nullptr;
  size_t row_index_bytes = 0;
  size_t column_start_bytes = 0;
};

namespace {

std::atomic<long> g_live_arrays{0};

size_t ElementSize(int class_id) {
  switch (class_id) {
    case kDoubleClass:
    case kInt64Class:
    case kUint64Class: return 8;
    case kSingleClass:
    case kInt32Class:
    case kUint32Class: return 4;
    case kInt16Class:
    case kUint16Class:
    case kCharClass: return 2;
    case kInt8Class:
    case kUint8Class:
    case kLogicalClass: return 1;
    case kCellClass:
    case kStructClass:
    case kFunctionClass: return sizeof(void*);
    default: return 0;
  }
}

// The host's normal form of a dimension list.
std::vector<int> NormalDimensions(int ndim, const int* dims) {
  std::vector<int> normal;
  for (int k = 0; k < ndim; ++k) normal.push_back(std::max(dims[k], 0));
  while (normal.size() < 2) normal.push_back(normal.empty() ? 0 : 1);
  while (normal.size() > 2 && normal.back() == 1) normal.pop_back();
  return normal;
}

// The element count, or SIZE_MAX when it (or its size in bytes) overflows.
// A zero anywhere makes the array empty, however large the other dimensions.
size_t CountElements(const std::vector<int>& dims, size_t element_size) {
  if (std::find(dims.begin(), dims.end(), 0) != dims.end()) return 0;
  size_t count = 1;
  for (int d : dims) {
    if (count > SIZE_MAX / size_t(d)) return SIZE_MAX;
    count *= size_t(d);
  }
  if (element_size != 0 && count > SIZE_MAX / element_size) return SIZE_MAX;
  return count;
}

// The size in bytes of a block of `count` elements; every array gets a valid
// data address, so even an empty one has a block of one element.
size_t BlockBytes(size_t count, size_t element_size) {
  if (count == SIZE_MAX) return SIZE_MAX;
  return std::max<size_t>(count, 1) * std::max<size_t>(element_size, 1);
}

void* AllocateZeroed(size_t bytes) {
  if (bytes == SIZE_MAX) return nullptr;
  return standin::AllocateBlock(bytes);
}

void FreeStorage(mxArray* array) {
  standin::FreeBlock(array->real, array->value_bytes);
  standin::FreeBlock(array->imag, array->value_bytes);
  standin::FreeBlock(array->row_index, array->row_index_bytes);
  standin::FreeBlock(array->column_start, array->column_start_bytes);
}

// Running out of memory inside a plug-in call ends that call, as the host
// does; outside a call the caller gets null.
mxArray* OutOfMemory(mxArray* array) {
  FreeStorage(array);
  delete array;
  if (standin::CallIsOpen()) standin_FailCall("Out of memory.\n");
  return nullptr;
}

mxArray* Register(mxArray* array) {
  g_live_arrays.fetch_add(1);
  standin::NoteCreated(array);
  return array;
}

}  // namespace

mxArray* standin_CreateArray(int class_id, int ndim, const int* dims, int complexity) {
  mxArray* array = new mxArray_tag;
  array->class_id = class_id;
  array->complex = complexity != 0;
  array->dims = NormalDimensions(ndim, dims);
  const size_t element_size = ElementSize(class_id);
  array->value_bytes = BlockBytes(CountElements(array->dims, element_size), element_size);
  array->real = AllocateZeroed(array->value_bytes);
  if (array->real == nullptr) return OutOfMemory(array);
  if (array->complex) {
    array->imag = AllocateZeroed(array->value_bytes);
    if (array->imag == nullptr) return OutOfMemory(array);
  }
  return Register(array);
}

mxArray* standin_CreateSparse(int m, int n, int nzmax, int complexity, int logical) {
  mxArray* array = new mxArray_tag;
  array->class_id = logical ? kLogicalClass : kDoubleClass;
  array->complex = complexity != 0;
  array->sparse = true;
  const int dims[2] = {m, n};
  array->dims = NormalDimensions(2, dims);
  const size_t capacity = size_t(std::max(nzmax, 1));
  const size_t element_size = ElementSize(array->class_id);
  array->value_bytes = BlockBytes(capacity, element_size);
  array->row_index_bytes = BlockBytes(capacity, sizeof(int));
  array->column_start_bytes = BlockBytes(size_t(array->dims[1]) + 1, sizeof(int));
  array->real = AllocateZeroed(array->value_bytes);
  array->row_index = static_cast<int*>(AllocateZeroed(array->row_index_bytes));
  array->column_start = static_cast<int*>(AllocateZeroed(array->column_start_bytes));
  if (array->real == nullptr || array->row_index == nullptr || array->column_start == nullptr) {
    return OutOfMemory(array);
  }
  if (array->complex) {
    array->imag = AllocateZeroed(array->value_bytes);
    if (array->imag == nullptr) return OutOfMemory(array);
  }
  return Register(array);
}

mxArray* mxCreateNumericArray_700(int ndim, const int* dims, int class_id, int complexity) {
  return standin_CreateArray(class_id, ndim, dims, complexity);
}

void mxDestroyArray(mxArray* array) {
  if (array == nullptr) return;
  standin::NoteDestroyed(array);
  FreeStorage(array);
  delete array;
  g_live_arrays.fetch_sub(1);
}

bool mxIsDouble(const mxArray* array) { return array->class_id == kDoubleClass; }
bool mxIsSparse(const mxArray* array) { return array->sparse; }
bool mxIsComplex(const mxArray* array) { return array->complex; }
int mxGetClassID(const mxArray* array) { return array->class_id; }

const int* mxGetDimensions_700(const mxArray* array) { return array->dims.data(); }

int mxGetNumberOfDimensions_700(const mxArray* array) {
  return static_cast<int>(array->dims.size());
}

size_t mxGetElementSize(const mxArray* array) { return ElementSize(array->class_id); }

size_t mxGetNumberOfElements(const mxArray* array) { return CountElements(array->dims, 0); }

// As in the host, the data address of any class, read as doubles by callers
// that checked the class first.
double* mxGetPr(const mxArray* array) { return static_cast<double*>(array->real); }
double* mxGetPi(const mxArray* array) { return static_cast<double*>(array->imag); }
void* mxGetData(const mxArray* array) { return array->real; }

long standin_LiveArrayCount(void) { return g_live_arrays.load(); }

void standin_KeepFreedBlocks(int keep) { standin::KeepFreedBlocks(keep != 0); }
