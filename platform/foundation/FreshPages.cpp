/*
 * Both functions only advise the kernel through madvise and discard its answer, so a refusal
 * changes speed, never results.
 */
#include "platform/foundation/FreshPages.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

namespace gp {

void makePagesPresent(void* p, std::size_t n) {
#ifdef MADV_POPULATE_WRITE
  static const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
  // Start rounds up, end down: with 4096-byte pages, p = 5000 and n = 10000 give 8192 to 12288.
  const auto begin = (reinterpret_cast<std::uintptr_t>(p) + page - 1) / page * page;
  const auto end = (reinterpret_cast<std::uintptr_t>(p) + n) / page * page;
  if (end > begin) (void)::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
#else
  (void)p;
  (void)n;
#endif
}

void* allocateLargePage() {
  void* block = std::aligned_alloc(kLargePageBytes, kLargePageBytes);
#ifdef MADV_HUGEPAGE
  if (block) (void)::madvise(block, kLargePageBytes, MADV_HUGEPAGE);
#endif
  return block;
}

}  // namespace gp
