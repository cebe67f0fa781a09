#pragma once
// What one session's change of status asks for, decided from its status at
// the previous publish (none: the session is new), its status now and
// whether its waiting toast was already resolved because it went back to
// work (then its next "done" raises no toast). A pure table: the status
// transitions apply it row by row.
#include <optional>

#include "app/settings/SessionStatus.h"

namespace gp {

struct TransitionReaction {
  enum class Toast { none, needs, done };
  enum class Resolved { keep, insert, erase };

  Toast raise = Toast::none;
  bool resolveToast = false;       // the toast turns "done" and leaves
  bool forceDismissToast = false;  // the toast leaves at once
  bool flashInterrupted = false;   // ring the interrupted session's pane
  bool dismissRing = false;        // the session left "needs" or "paused"
  bool autoJump = false;           // a session the user was answering went on
  Resolved resolved = Resolved::keep;

  bool operator==(const TransitionReaction&) const = default;
};

TransitionReaction reactionTo(std::optional<SessionStatus> old, SessionStatus now, bool wasResolved);

}  // namespace gp
