#pragma once
// Checked thread rules. Views, windows and the app controller live on the
// main thread; the scan work and the focus ring's work each live on their
// own serial queue. The checks below stop the program with a message naming
// the broken rule and the place, so a call from the wrong thread fails at
// once instead of racing quietly.
//
// They are on in the default build (GP_CHECKS=1, what CI runs) and compiled
// out of a Release build, where the condition is not even evaluated.
//
//   GP_CHECK_MAIN(loop);          // at the top of a main-thread entry point
//   GP_CHECK_QUEUE(queue);        // in work that belongs to one serial queue
//   GP_CHECK_OWNER(affinity);     // in an object bound to the thread that made it
#include <cstdint>

namespace gp {

namespace checks {
// Writes "GP check failed: <rule> (<file>:<line>)" to standard error and aborts.
[[noreturn]] void fail(const char* rule, const char* file, int line);
// A number that tells the calling thread from every other live thread.
std::uintptr_t currentThread();
}  // namespace checks

// The thread an object was made on. Objects that cannot reach the main loop
// (a view, a window) keep one and check it at their entry points.
class ThreadAffinity {
 public:
  ThreadAffinity() : owner_(checks::currentThread()) {}
  bool onOwnerThread() const { return checks::currentThread() == owner_; }

 private:
  std::uintptr_t owner_;
};

}  // namespace gp

#ifndef GP_CHECKS
#define GP_CHECKS 0
#endif

#if GP_CHECKS
#define GP_CHECK(cond, rule) \
  ((cond) ? static_cast<void>(0) : ::gp::checks::fail(rule, __FILE__, __LINE__))
#else
#define GP_CHECK(cond, rule) static_cast<void>(sizeof(!(cond)))
#endif

#define GP_CHECK_MAIN(loop) GP_CHECK((loop).isMainThread(), "main thread only")
#define GP_CHECK_QUEUE(queue) GP_CHECK((queue).isCurrent(), "runs only on its serial queue")
#define GP_CHECK_OWNER(affinity) \
  GP_CHECK((affinity).onOwnerThread(), "called off the thread that made the object")
