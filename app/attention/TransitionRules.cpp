/*
 * Maps a status change to the steps it calls for, without touching any state; the caller keeps the
 * resolved mark and hands it back as wasResolved.
 */
#include "app/attention/TransitionRules.h"

namespace gp {

TransitionReaction reactionTo(std::optional<SessionStatus> old, SessionStatus now, bool wasResolved) {
  using S = SessionStatus;
  using R = TransitionReaction;
  R r;
  // Repeated statuses ask for nothing, so the cases below see real changes only.
  if (old == now) return r;
  const bool leftAttention = old && needsUser(*old);
  r.autoJump = leftAttention && (now == S::working || now == S::done);
  r.dismissRing = leftAttention && !needsUser(now);

  switch (now) {
    case S::needs:
      r.resolved = R::Resolved::erase;
      r.raise = R::Toast::needs;
      break;
    case S::paused:
      r.resolved = R::Resolved::erase;
      r.forceDismissToast = old == S::needs;
      r.flashInterrupted = true;
      break;
    case S::done:
      if (old == S::needs) {
        r.resolveToast = true;
      } else if (wasResolved) {
        r.resolved = R::Resolved::erase;  // its waiting toast was resolved already
      } else if (old) {
        r.raise = R::Toast::done;
      }
      break;
    default:
      if (old == S::needs) {
        r.resolveToast = true;
        // The mark is read at the next "done": needs to working inserts it, then working to done
        // erases it and raises no toast.
        r.resolved = R::Resolved::insert;
      } else if (now != S::working) {
        r.resolved = R::Resolved::erase;
      }
      break;
  }
  return r;
}

}  // namespace gp
