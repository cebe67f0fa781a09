#include "platform/foundation/LoopHandle.h"

namespace gp {

void LoopHandle::invalidate() const {
  if (!state_ || !state_->valid.exchange(false)) return;
  std::function<void()> hook;
  {
    std::lock_guard lock(state_->mutex);
    hook = std::move(state_->onInvalidate);
    state_->onInvalidate = nullptr;
  }
  // Outside the lock: the hook may take the loop's own lock.
  if (hook) hook();
}

}  // namespace gp
