#pragma once
// The next-attention hot key: each press jumps to the next session of the
// pool (the first status of the user's jump priority that some session has),
// in row order and round again; the first press of a walk remembers where
// the user was, unless the front application already shows a pool session
// or an idle auto-jump's return is pending. A press that finds the pool
// empty, and the automatic return, take the user back there: through a full
// jump when the origin was a session's editor terminal that still runs,
// else by showing the origin's Space, raising its window and activating its
// application. Main thread only.
#include <optional>
#include <string>

#include "app/core/JumpOrigin.h"

namespace gp {

class Accessibility;
class AppSettings;
class JumpController;
class OriginSnapshots;
class PublishedSessions;
class ShellServices;
class SystemLog;
class Workspace;

// A walk's state, shared with the idle auto-jump.
struct JumpWalk {
  std::optional<std::string> lastJumpedId;  // the session the hot key visited last
  std::optional<JumpOrigin> origin;          // where the walk or automatic jump started
  bool pendingAutoReturn = false;            // an idle jump took the user away
};

class AttentionCycle {
 public:
  // Every reference must outlive the cycle.
  struct Parts {
    const PublishedSessions& sessions;
    const AppSettings& settings;
    Workspace& workspace;
    Accessibility& accessibility;
    ShellServices& shell;
    JumpController& jumps;
    const OriginSnapshots& origins;
    SystemLog& log;
  };
  explicit AttentionCycle(Parts parts) : p_(parts) {}

  void jumpToNextAttention();
  // Back to the origin, which is forgotten with the walk.
  void returnToOrigin();

  JumpWalk& walk() { return walk_; }
  const JumpWalk& walk() const { return walk_; }

 private:
  void closePopover();

  Parts p_;
  JumpWalk walk_;
};

}  // namespace gp
