#pragma once
// What the accessibility bus's events said last about each application: its
// focused element and its active window. Written by the events on the main
// loop and by the reads that had to look for them, read by both. Safe to use
// from any thread.
#include <sys/types.h>

#include <map>
#include <mutex>
#include <optional>

#include "platform/atspi/AtspiReader.h"

namespace gp::atspi {

class AtspiFocusCache {
 public:
  std::optional<ObjectRef> focused(pid_t pid) const { return get(focused_, pid); }
  std::optional<ObjectRef> activeWindow(pid_t pid) const { return get(windows_, pid); }
  void setFocused(pid_t pid, const ObjectRef& o) { set(focused_, pid, o); }
  void setActiveWindow(pid_t pid, const ObjectRef& o) { set(windows_, pid, o); }
  // Forgets the window when it is still the one remembered.
  void clearActiveWindow(pid_t pid, const ObjectRef& o) {
    std::lock_guard lock(mutex_);
    if (auto it = windows_.find(pid); it != windows_.end() && it->second == o) windows_.erase(it);
  }

 private:
  using Map = std::map<pid_t, ObjectRef>;
  std::optional<ObjectRef> get(const Map& m, pid_t pid) const {
    std::lock_guard lock(mutex_);
    auto it = m.find(pid);
    if (it == m.end()) return std::nullopt;
    return it->second;
  }
  void set(Map& m, pid_t pid, const ObjectRef& o) {
    std::lock_guard lock(mutex_);
    m[pid] = o;
  }

  mutable std::mutex mutex_;
  Map focused_;
  Map windows_;
};

}  // namespace gp::atspi
