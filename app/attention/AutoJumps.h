#pragma once
// The jumps attention makes beside the status transitions: the home
// application, the idle auto-jump and its automatic return, and the walk of
// the next-attention hot key. JumpFloor fills it. Main thread only.
#include <functional>
#include <optional>
#include <vector>

#include "app/core/model/SessionRow.h"

namespace gp {

class AutoJumps {
 public:
  virtual ~AutoJumps() = default;

  // Remembers the front application as home unless it is this app or shows a
  // session that needs the user.
  virtual void trackHome() = 0;
  // The publish step after the home: the session an idle jump went to, if
  // any (the caller marks it "checking").
  virtual std::optional<SessionRow> maybeIdleAutoJump(const std::vector<SessionRow>& rows) = 0;
  // Where an idle jump that waited for the desktop's fresh reading goes
  // once made (the caller marks it "checking" too).
  virtual void onLaterIdleJump(std::function<void(const SessionRow&)> fn) { (void)fn; }
  // The step after it: back to the origin once no session waits.
  virtual void maybeAutoReturn(const std::vector<SessionRow>& rows) = 0;
  // One press of the next-attention hot key.
  virtual void jumpToNextAttention() = 0;
};

}  // namespace gp
