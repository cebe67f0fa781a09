#include "platform/foundation/ThreadChecks.h"

#include <execinfo.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace gp::checks {

void fail(const char* rule, const char* file, int line) {
  std::fprintf(stderr, "GP check failed: %s (%s:%d)\n", rule, file, line);
  std::fflush(stderr);
  // Where it was broken from: a rule broken by a race is rarely seen twice.
  void* frames[48];
  backtrace_symbols_fd(frames, backtrace(frames, 48), STDERR_FILENO);
  std::abort();
}

std::uintptr_t currentThread() {
  // Each live thread has its own copy, so its address names the thread.
  thread_local const char marker = 0;
  return reinterpret_cast<std::uintptr_t>(&marker);
}

}  // namespace gp::checks
