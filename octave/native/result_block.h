// The memory of a plug-in's result in the Octave-native build. It comes from
// the allocator with which Octave's Array frees its data, is not constructed
// (Array's own constructors set every element, so the kernel's write would
// be the second pass over it, and for a large block a page fault on every
// page besides), and becomes the result NDArray without a copy. Until then
// this object owns it: a call that ends in a message frees it.
#ifndef OCTAVE_NATIVE_RESULT_BLOCK_H
#define OCTAVE_NATIVE_RESULT_BLOCK_H

#include <octave/dNDArray.h>
#include <octave/dim-vector.h>

#include <memory>

namespace octave_native {

// The allocator Array<double> takes, whichever one this Octave was built
// with (std::allocator, or a polymorphic allocator).
template <typename>
struct ArrayAllocator;
template <typename T, typename Alloc>
struct ArrayAllocator<Array<T, Alloc>> {
  using type = Alloc;
};
using DoubleAllocator = ArrayAllocator<Array<double>>::type;

class ResultBlock {
 public:
  // The doubles of an array of these dimensions, uninitialised.
  explicit ResultBlock(const dim_vector& dims);
  ~ResultBlock();
  ResultBlock(const ResultBlock&) = delete;
  ResultBlock& operator=(const ResultBlock&) = delete;

  double* data() const { return data_; }

  // The block as an NDArray of its dimensions, which owns it from then on.
  NDArray Release();

 private:
  DoubleAllocator allocator_;
  dim_vector dims_;
  octave_idx_type count_;
  double* data_;
};

}  // namespace octave_native

#endif  // OCTAVE_NATIVE_RESULT_BLOCK_H
