#pragma once
// Fresh memory that is about to be written whole: its pages are made present
// in one call, instead of one page fault for each 4 KiB when first written.
// On a virtual machine a fault costs several microseconds, so filling a large
// block page by page can cost more than the writing itself.
#include <cstddef>

namespace gp {

// Best effort: where the system cannot, the pages come on first write as
// usual. Only the whole pages inside [p, p + n) are touched.
void makePagesPresent(void* p, std::size_t n);

}  // namespace gp
