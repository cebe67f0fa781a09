#pragma once
// Where the user is, as a place to come back to (JumpOrigin): the front
// application, its focused window (element and number; else its frontmost
// ordinary window on screen) and, for an editor, the session shell its
// extension reports focused. None for this app itself, and none when nothing
// of the three could be found. Main thread.
#include <optional>
#include <string>

#include "app/core/JumpOrigin.h"
#include "platform/system/Workspace.h"

namespace gp {

class Accessibility;
class PublishedSessions;
class WindowList;

class OriginSnapshots {
 public:
  static constexpr double kMessagingTimeout = 0.3;

  // Every reference must outlive this object.
  struct Parts {
    const Workspace& workspace;
    Accessibility& accessibility;
    const WindowList& windows;
    const PublishedSessions& sessions;
    std::string dataDir;      // the active-terminal token
    std::string ownDesktopId;
  };
  explicit OriginSnapshots(Parts parts) : p_(std::move(parts)) {}

  // The front application's snapshot; none when none is in front or it is this app.
  std::optional<JumpOrigin> captureJumpOrigin() const;
  std::optional<JumpOrigin> originSnapshot(const RunningApplication& app) const;

 private:
  Parts p_;
};

}  // namespace gp
