#pragma once
// The next-attention hot key: each press jumps to the next session of the
// pool (the first status of the user's jump priority that some session has),
// in row order and round again; the first press of a walk remembers where
// the user was, unless the front window already shows one of the walk's
// sessions (the pool's, or one the walk visited that has left it since, as a
// finished session does once seen) or an idle auto-jump's return is pending.
// A session is shown by its editor terminal, the desktop app's window, or its
// terminal's own window (the tmux client's, the window of a terminal process
// that shows its tab); the last is asked off the main thread, behind the
// jumps before, and the press goes on when the answer comes. A press that
// finds the pool empty, and the automatic return, take the user back there:
// through a full jump when the origin was a session's editor terminal that
// still runs, else by showing the origin's Space, raising its window and
// activating its application. Main thread only.
#include <optional>
#include <string>
#include <vector>

#include "app/core/JumpOrigin.h"
#include "app/core/model/SessionRow.h"
#include "platform/foundation/WeakPtr.h"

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
  std::vector<std::string> visited;          // every session the hot key visited on this walk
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
  // The press, once it is known whether the front window shows one of the
  // walk's sessions.
  void press(bool frontInWalk);
  // The pool's sessions and the ones this walk visited that are still listed.
  std::vector<SessionRow> walkSessions(const std::vector<SessionRow>& pool) const;
  void closePopover();

  Parts p_;
  JumpWalk walk_;
  WeakPtrFactory<AttentionCycle> weak_{this};  // last: its callbacks go first
};

}  // namespace gp
