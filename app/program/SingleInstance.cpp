#include "app/program/SingleInstance.h"

#include "platform/foundation/Files.h"
#include "platform/foundation/SystemLog.h"
#include "platform/system/InstanceChannel.h"

namespace gp {

SingleInstance::SingleInstance(const std::string& folder, SystemLog& log)
    : log_(log), socketPath_(files::joinPath(folder, "instance.sock")) {
  auto lock = InstanceLock::tryAcquire(folder);
  if (lock) {
    lock_.emplace(std::move(*lock));
  } else {
    log_.log("GP app:", "cannot make sure only one copy runs: " + lock.error().message);
  }
}

SingleInstance::~SingleInstance() = default;

int SingleInstance::handOver() {
  auto sent = sendToInstance(socketPath_, kReopen, kHandOverSeconds);
  if (!sent) {
    log_.log("GP app:", "another copy is running but did not answer: " + sent.error().message);
    return 1;
  }
  log_.log("GP app:", "another copy is running; it shows its window instead");
  return 0;
}

void SingleInstance::listen(MainLoop& loop, std::function<void()> onReopen) {
  if (!lock_ || !lock_->acquired()) return;
  auto listener = InstanceListener::listen(
      loop, socketPath_, [this, onReopen = std::move(onReopen)](const std::string& message) {
        if (message != kReopen) return;
        log_.log("GP app:", "started again: opening the window");
        onReopen();
      });
  if (!listener) {
    log_.log("GP app:", "a later start cannot reach this copy: " + listener.error().message);
    return;
  }
  listener_ = std::move(*listener);
}

}  // namespace gp
