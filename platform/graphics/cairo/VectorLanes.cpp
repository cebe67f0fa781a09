#include "platform/graphics/cairo/VectorLanes.h"

namespace gp::cairo {

Lanes widestLanes() {
#if defined(__x86_64__)
  // Asked once: the processor does not change under a running program.
  static const Lanes widest = __builtin_cpu_supports("avx2") ? Lanes::avx2 : Lanes::sse2;
  return widest;
#else
  return Lanes::one;
#endif
}

}  // namespace gp::cairo
