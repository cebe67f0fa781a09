/*
 * Thin wrappers over glibc's malloc controls, which act on the whole process.
 */
#include "platform/foundation/AllocatorTuning.h"

#include <malloc.h>

namespace gp {

void shareOneAllocatorArena() { mallopt(M_ARENA_MAX, 1); }

void keepFrameBuffersInHeap() {
  // Setting this by hand also stops glibc adjusting it.
  mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
  mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
}

void giveBackFreeHeap() { malloc_trim(0); }

std::size_t freeHeapBytes() { return mallinfo2().fordblks; }

}  // namespace gp
