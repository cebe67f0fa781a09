#include "app/program/SingleInstance.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/SystemLog.h"
#include "platform/system/InstanceChannel.h"

namespace gp {

SingleInstance::SingleInstance(const InstancePlace& place, SystemLog& log)
    : log_(log), socketPath_(place.socketAddress()) {
  auto lock = InstanceLock::tryAcquire(place.lockName());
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

int SingleInstance::handOverHotKey(HotKeyAction action) {
  auto sent = sendToInstance(socketPath_, kHotKeyPrefix + std::string(hotKeyWord(action)), kHandOverSeconds);
  if (!sent) {
    log_.log("GP app:", "another copy is running but did not answer: " + sent.error().message);
    return 1;
  }
  return 0;
}

void SingleInstance::listen(MainLoop& loop, const MediaClock& clock, std::function<void()> onReopen,
                            std::function<void(HotKeyAction)> onHotKey) {
  if (!lock_ || !lock_->acquired()) return;
  auto listener = InstanceListener::listen(
      loop, *lock_,
      [this, &clock, onReopen = std::move(onReopen), onHotKey = std::move(onHotKey)](const std::string& message) {
        if (message == kReopen) {
          noteReopen(clock.now());
          onReopen();
          return;
        }
        const std::string_view prefix = kHotKeyPrefix;
        if (!onHotKey || !message.starts_with(prefix)) return;
        if (auto action = hotKeyActionFromWord(std::string_view(message).substr(prefix.size()))) onHotKey(*action);
      });
  if (!listener) {
    log_.log("GP app:", "a later start cannot reach this copy: " + listener.error().message);
    return;
  }
  listener_ = std::move(*listener);
}

void SingleInstance::noteReopen(double now) {
  if (lastReopenLine_ && now - *lastReopenLine_ < kReopenLogSeconds) {
    ++unloggedReopens_;
    return;
  }
  std::string line = "started again: opening the window";
  if (unloggedReopens_ > 0) line += " (" + std::to_string(unloggedReopens_) + " more requests since the last line)";
  log_.log("GP app:", line);
  lastReopenLine_ = now;
  unloggedReopens_ = 0;
}

}  // namespace gp
