// Data blocks of the stand-in's arrays.
#ifndef STANDIN_STORAGE_H
#define STANDIN_STORAGE_H

#include <stddef.h>

namespace standin {

// Blocks of this size and larger are mapped rather than taken from the heap.
constexpr size_t kMappedBlockBytes = size_t(16) << 20;

// A zeroed block of `bytes` bytes (at least one), or null when memory runs
// out. Large blocks are reserved, not committed: a page costs memory only
// once it is written, so arrays far larger than the machine's memory can be
// made as long as a call touches little of them. On Linux and macOS a large
// block also ends exactly at an inaccessible page, and an inaccessible page
// precedes its first page, so a read or write past either end faults before
// it reaches another block.
void* AllocateBlock(size_t bytes);

// Releases a block from AllocateBlock; `bytes` is the size it was made with.
void FreeBlock(void* block, size_t bytes);

// Whether a freed large block is kept for the next of its size
// (standin_KeepFreedBlocks).
void KeepFreedBlocks(bool keep);

}  // namespace standin

#endif  // STANDIN_STORAGE_H
