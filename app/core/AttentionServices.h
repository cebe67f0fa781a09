#pragma once
// What the app core asks of attention and jumping: the overlays of
// acknowledgement and "checking", the reactions to status changes and to the
// focused terminal, the automatic jumps and the hot-key jump. The publish
// step of a refresh calls them in this order: applyAck, notifyTransitions,
// trackHome, maybeIdleAutoJump, maybeAutoReturn, dismissFocusedToast,
// pruneChecking; the shell's rendering calls applyChecking. Main thread only.
#include <string>
#include <vector>

#include "app/core/model/SessionRow.h"

namespace gp {

class AttentionServices {
 public:
  virtual ~AttentionServices() = default;

  // Start-up: the active-terminal token at launch, so a terminal focused
  // before launch does not count as a change.
  virtual void noteLaunchFocusToken(const std::string& token) = 0;

  // Lays "seen" over acknowledged rows and orders the rows by cwd, then seq;
  // the result is what every later step sees.
  virtual std::vector<SessionRow> applyAck(std::vector<SessionRow> rows) = 0;
  virtual void notifyTransitions(const std::vector<SessionRow>& rows) = 0;
  // Remembers the front application as the place to return to.
  virtual void trackHome(const std::vector<SessionRow>& rows) = 0;
  virtual void maybeIdleAutoJump(const std::vector<SessionRow>& rows) = 0;
  virtual void maybeAutoReturn(const std::vector<SessionRow>& rows) = 0;
  // Reacts to a change of the focused terminal since the last call.
  virtual void dismissFocusedToast(const std::vector<SessionRow>& rows) = 0;
  // Ends "checking" for sessions gone or no longer needing the user.
  virtual void pruneChecking(const std::vector<SessionRow>& rows) = 0;
  // The rows for display, "checking" laid over the marked ones.
  virtual std::vector<SessionRow> applyChecking(const std::vector<SessionRow>& rows) const = 0;

  // The 0.3 s timer: reacts at once to a newly focused terminal.
  virtual void checkFocusFlash(const std::vector<SessionRow>& rows) = 0;
  // The `nextAttention` hot key.
  virtual void jumpToNextAttention(const std::vector<SessionRow>& rows) = 0;
};

}  // namespace gp
