#pragma once
// Large blocks of memory taken straight from the system, for arrays that grow
// to many megabytes (the events log's list). A block can ask to be backed by
// huge pages: where faulting in small pages is slow (virtual machines), that
// makes first touching a block tens of times cheaper. Pages are zero and cost
// nothing until touched.
#include <cstddef>

namespace gp::memory {

// The size and alignment of a huge page on this system's common setup.
inline constexpr std::size_t kHugePage = std::size_t{2} << 20;

// A block of `bytes`, aligned to kHugePage when `hugePages`; nullptr when the
// system refuses. Free with unmapBlock and the same size.
void* mapBlock(std::size_t bytes, bool hugePages);
void unmapBlock(void* block, std::size_t bytes);

}  // namespace gp::memory
