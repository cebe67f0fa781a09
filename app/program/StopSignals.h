#pragma once
// SIGINT and SIGTERM, read from a descriptor on the main loop instead of
// interrupting whatever runs. They are blocked when this is made, which must
// happen before any thread starts, since threads inherit the mask; children
// get a clean mask when spawned. Without a descriptor to read them they stay
// unblocked, so that they can still end the app.
#include <functional>

#include "platform/foundation/LoopHandle.h"

namespace gp {

class MainLoop;

class StopSignals {
 public:
  StopSignals();
  ~StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  // Runs `stop` on `loop` when one arrives, until the handle ends.
  LoopHandle watch(MainLoop& loop, std::function<void()> stop);

 private:
  int fd_ = -1;
};

}  // namespace gp
