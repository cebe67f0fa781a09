#pragma once
// Whether the application in front already shows a session: an editor
// shows the session whose shell its extension reports focused, and so does
// a browser for a session of an editor served to it (code-server); the desktop
// app shows its focused window (any desktop session, when the row has no
// window); terminals and everything else count as showing none. Main
// thread.
#include <string>
#include <vector>

#include "app/core/model/SessionRow.h"

namespace gp {

class DesktopAppWatcher;
class Workspace;

class FrontSession {
 public:
  // The references must outlive this object.
  FrontSession(const Workspace& workspace, const DesktopAppWatcher& desktop, std::string dataDir)
      : workspace_(workspace), desktop_(desktop), dataDir_(std::move(dataDir)) {}

  bool isSession(const SessionRow& row) const;
  bool isInPool(const std::vector<SessionRow>& pool) const;

 private:
  const Workspace& workspace_;
  const DesktopAppWatcher& desktop_;
  std::string dataDir_;
};

}  // namespace gp
