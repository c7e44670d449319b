#include "standin/storage.h"

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#if !defined(_WIN32)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace standin {

#if defined(_WIN32)

// Windows commits calloc's large blocks lazily too; there are no guard pages
// (and no kept blocks: the benchmarks run on Linux).
void* AllocateBlock(size_t bytes) { return calloc(bytes == 0 ? 1 : bytes, 1); }
void FreeBlock(void* block, size_t) { free(block); }
void KeepFreedBlocks(bool) {}

#else

namespace {

struct Layout {
  size_t page;
  size_t span;    // whole pages holding the data
  size_t offset;  // from the first data page to the block
};

// The data sits at the end of its pages (8-byte aligned, so a double array
// ends exactly at the trailing guard page), between two guard pages.
Layout LayoutFor(size_t bytes) {
  const size_t page = size_t(sysconf(_SC_PAGESIZE));
  const size_t aligned = (bytes + 7) & ~size_t(7);
  const size_t span = (aligned + page - 1) / page * page;
  return {page, span, span - aligned};
}

// The one freed large block kept for reuse (standin_KeepFreedBlocks).
struct KeptBlock {
  bool keeping = false;
  void* block = nullptr;
  size_t bytes = 0;
};
KeptBlock kept;

void Unmap(void* block, size_t bytes) {
  const Layout layout = LayoutFor(bytes);
  char* base = static_cast<char*>(block) - layout.offset - layout.page;
  munmap(base, layout.span + 2 * layout.page);
}

}  // namespace

void KeepFreedBlocks(bool keep) {
  kept.keeping = keep;
  if (!keep && kept.block != nullptr) {
    Unmap(kept.block, kept.bytes);
    kept.block = nullptr;
  }
}

void* AllocateBlock(size_t bytes) {
  if (bytes < kMappedBlockBytes) return calloc(bytes == 0 ? 1 : bytes, 1);
  if (kept.block != nullptr && kept.bytes == bytes) {
    void* block = kept.block;
    kept.block = nullptr;
    return memset(block, 0, bytes);
  }
  const Layout layout = LayoutFor(bytes);
  if (layout.span > SIZE_MAX - 2 * layout.page) return nullptr;
  // MAP_NORESERVE: the kernel's overcommit heuristic would refuse a single
  // block larger than memory and swap even though most of it stays untouched.
  void* base = mmap(nullptr, layout.span + 2 * layout.page, PROT_READ | PROT_WRITE,
                    MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (base == MAP_FAILED) return nullptr;
  char* data_pages = static_cast<char*>(base) + layout.page;
  if (mprotect(base, layout.page, PROT_NONE) != 0 ||
      mprotect(data_pages + layout.span, layout.page, PROT_NONE) != 0) {
    munmap(base, layout.span + 2 * layout.page);
    return nullptr;
  }
  return data_pages + layout.offset;
}

void FreeBlock(void* block, size_t bytes) {
  if (bytes < kMappedBlockBytes) {
    free(block);
    return;
  }
  if (block == nullptr) return;
  if (kept.keeping) {
    if (kept.block != nullptr) Unmap(kept.block, kept.bytes);
    kept.block = block;
    kept.bytes = bytes;
    return;
  }
  Unmap(block, bytes);
}

#endif

}  // namespace standin
