#pragma once
// What the desktop app watcher learns about the Claude desktop app: one record
// per window, and the app's process with its windows. Plain values, handed
// from the scan queue to discovery by copy.
#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/settings/SessionStatus.h"

namespace gp {

struct DesktopWindow {
  std::uint32_t wid = 0;  // the window server's number
  bool isDesign = false;  // the window shows the design surface
  SessionStatus status = SessionStatus::idle;  // working, done or idle
  std::string label;      // the title; empty for a missing, "Design" or "Claude" title
  std::string model;      // e.g. "Opus 4.1"; empty when none was ever found

  bool operator==(const DesktopWindow&) const = default;
};

struct DesktopSnapshot {
  pid_t pid = 0;
  std::vector<DesktopWindow> windows;  // in the app's own window order

  bool operator==(const DesktopSnapshot&) const = default;
};

}  // namespace gp
