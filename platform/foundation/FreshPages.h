#pragma once
// Fresh memory that is about to be written whole. Its first write costs a
// page fault for each 4 KiB, and on a virtual machine a fault costs several
// microseconds: filling a large block page by page can cost far more than
// the writing itself. Two ways round it: the pages made present in one call,
// or the block backed by 2 MiB pages (one fault each).
#include <cstddef>

namespace gp {

// Best effort: where the system cannot, the pages come on first write as
// usual. Only the whole pages inside [p, p + n) are touched.
void makePagesPresent(void* p, std::size_t n);

inline constexpr std::size_t kLargePageBytes = std::size_t{2} << 20;

// A block of kLargePageBytes, aligned to it, that the system is asked to back
// with one large page (it may not). Freed with std::free; null when out of
// memory.
void* allocateLargePage();

}  // namespace gp
