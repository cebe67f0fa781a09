#pragma once
// What the status transitions and the "checking" overlay ask of the toasts:
// ToastManager answers; tests record. A toast is keyed by its path, the
// session's id; operations on a path without a toast do nothing. Main thread
// only.
#include <cstdint>
#include <functional>
#include <string>

#include "app/core/model/BadgeMode.h"
#include "app/settings/SessionStatus.h"

namespace gp {

struct ToastRequest {
  std::string title;     // the project
  std::string subtitle;  // the task
  BadgeMode icon;
  SessionStatus status = SessionStatus::needs;  // a "needs" toast stays until the session moves on
  std::string path;      // the session's id
};

class AttentionToasts {
 public:
  virtual ~AttentionToasts() = default;
  // Shows a toast (replacing one with the same path); `onClick` runs when
  // the user clicks it.
  virtual void show(const ToastRequest& request, std::function<void()> onClick) = 0;
  // A waiting toast turns "checking", and back.
  virtual void check(const std::string& path) = 0;
  virtual void uncheck(const std::string& path) = 0;
  // The toast turns "done" and leaves shortly after.
  virtual void resolve(const std::string& path) = 0;
  // The toast leaves at once, whatever its state.
  virtual void forceDismiss(const std::string& path) = 0;
  // The toasts of that shell leave, except the waiting ("needs") ones.
  virtual void dismissForShell(std::int32_t shellPid) = 0;
  // The toasts whose shell process has exited leave.
  virtual void retain() = 0;
};

}  // namespace gp
