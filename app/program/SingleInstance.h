#pragma once
// One copy of the app per user. The first start takes the lock in a private
// folder under the data folder and listens there; a later start finds the
// lock taken, asks the running copy to open again (which shows its main
// window on Sessions) and ends. When the folder cannot be used the app runs
// anyway, unguarded, and says why in the log.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/system/InstanceLock.h"

namespace gp {

class InstanceListener;
class MainLoop;
class SystemLog;

class SingleInstance {
 public:
  // The message a later start sends.
  static constexpr const char* kReopen = "reopen";
  // How long a later start waits for the running copy's answer.
  static constexpr double kHandOverSeconds = 5;

  SingleInstance(const std::string& folder, SystemLog& log);
  ~SingleInstance();
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  bool anotherCopyRuns() const { return lock_ && !lock_->acquired(); }
  // In a later start: asks the running copy to open again. The exit status
  // for this copy: 0 once the running copy answered, 1 when it did not.
  int handOver();
  // In the running copy: each request of a later start calls `onReopen`.
  void listen(MainLoop& loop, std::function<void()> onReopen);

 private:
  SystemLog& log_;
  std::string socketPath_;
  std::optional<InstanceLock> lock_;
  std::unique_ptr<InstanceListener> listener_;
};

}  // namespace gp
