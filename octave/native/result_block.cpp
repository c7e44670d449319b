#include "octave/native/result_block.h"

#include <stdint.h>

#if defined(__has_include)
#if __has_include(<sys/mman.h>)
#include <sys/mman.h>
#endif
#endif

namespace octave_native {

namespace {

using Traits = std::allocator_traits<DoubleAllocator>;

// A block above glibc's mmap threshold is fresh memory, which costs a page
// fault on the first write of every 4 KiB page. Where the system offers
// transparent huge pages to the memory that asks for them (Linux's
// MADV_HUGEPAGE), the block's whole 2 MiB pages take one fault each. The
// advice is only a hint: where it is refused (huge pages switched off, or
// none of that size) nothing changes, and where there is no such advice
// this does nothing.
void AdviseHugePages(double* data, octave_idx_type count) {
#if defined(MADV_HUGEPAGE)
  const uintptr_t huge_page = uintptr_t(2) << 20;
  const uintptr_t start = reinterpret_cast<uintptr_t>(data);
  const uintptr_t first = (start + huge_page - 1) & ~(huge_page - 1);
  const uintptr_t end = (start + uintptr_t(count) * sizeof(double)) & ~(huge_page - 1);
  if (first < end) (void)madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
#else
  (void)data;
  (void)count;
#endif
}

}  // namespace

ResultBlock::ResultBlock(const dim_vector& dims)
    : dims_(dims), count_(dims.safe_numel()), data_(Traits::allocate(allocator_, count_)) {
  AdviseHugePages(data_, count_);
}

ResultBlock::~ResultBlock() {
  if (data_ != nullptr) Traits::deallocate(allocator_, data_, count_);
}

NDArray ResultBlock::Release() {
  // The Array adopts the block and will free it with the same allocator;
  // until its constructor has returned, the block is still this object's.
  const Array<double> adopted(data_, dims_, allocator_);
  data_ = nullptr;
  return NDArray(adopted);
}

}  // namespace octave_native
