#pragma once
// The home application: the last application the user worked in that is
// neither this app nor showing a session that needs the user (an editor
// whose focused terminal holds a "needs" or "paused" session, the desktop app
// while a desktop session needs the user), remembered as the place to return
// to after automatic jumps: its window and, for an editor, its focused
// session terminal (OriginSnapshots). Only ever replaced, never cleared. Main
// thread only.
#include <optional>
#include <string>

#include "app/core/JumpOrigin.h"

namespace gp {

class OriginSnapshots;
class PublishedSessions;
class Workspace;

class HomeTracker {
 public:
  struct Parts {
    const PublishedSessions& sessions;
    const Workspace& workspace;
    const OriginSnapshots& origins;
    std::string dataDir;      // holds the active-terminal token
    std::string ownDesktopId;  // this app's ("" when it has none)
  };
  // Every reference must outlive the tracker.
  explicit HomeTracker(Parts parts) : p_(std::move(parts)) {}

  // Takes the front application as home unless it is this app or shows a
  // session that needs the user; an application nothing can be learnt of
  // (no window, no session) leaves the home as it was.
  void trackHome();

  // Whether the application with this desktop id shows a session that
  // needs the user: an editor whose focused terminal holds a "needs" or
  // "paused" session, or the desktop app with such a window.
  bool appIsAttentionSession(const std::string& desktopId) const;

  const std::optional<JumpOrigin>& homeApp() const { return homeApp_; }

 private:
  Parts p_;
  std::optional<JumpOrigin> homeApp_;
};

}  // namespace gp
