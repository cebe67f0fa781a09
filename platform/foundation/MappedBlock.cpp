#include "platform/foundation/MappedBlock.h"

#include <sys/mman.h>

#include <cstdint>

namespace gp::memory {

void* mapBlock(std::size_t bytes, bool hugePages) {
  if (bytes == 0) return nullptr;
  // Huge pages need an aligned range: map one alignment more and give back
  // what lies outside the aligned part.
  const std::size_t extra = hugePages ? kHugePage : 0;
  void* raw = ::mmap(nullptr, bytes + extra, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS,
                     -1, 0);
  if (raw == MAP_FAILED) return nullptr;
  if (!hugePages) return raw;
  const auto start = reinterpret_cast<std::uintptr_t>(raw);
  const std::uintptr_t aligned = (start + kHugePage - 1) & ~(std::uintptr_t{kHugePage} - 1);
  if (aligned > start) ::munmap(raw, aligned - start);
  const std::uintptr_t end = start + bytes + extra;
  if (end > aligned + bytes) ::munmap(reinterpret_cast<void*>(aligned + bytes), end - (aligned + bytes));
  void* block = reinterpret_cast<void*>(aligned);
  // Advice only: without huge pages the block works the same, more slowly.
  (void)::madvise(block, bytes, MADV_HUGEPAGE);
  return block;
}

void unmapBlock(void* block, std::size_t bytes) {
  if (block) ::munmap(block, bytes);
}

}  // namespace gp::memory
