#include "platform/foundation/AllocatorTuning.h"

#include <malloc.h>

namespace gp {

void keepFrameBuffersInHeap() {
  mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
  mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
}

}  // namespace gp
