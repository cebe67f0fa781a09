#pragma once
// Once per publish: every session's status compared with the one it had at
// the previous publish, and the reactions of TransitionRules carried out in
// row order: toasts raised, resolved or taken away, the ring let go of a
// session that no longer needs the user or flashed around an interrupted
// one, and, when a session the user was answering went on, one automatic
// jump to the next session that waits. The first publish after launch only
// records the statuses. A session that leaves the rows (its project hidden)
// and comes back is compared with the status it left with, so a restore
// announces nothing that was announced before. No sound is played here: the
// status hook plays the alert sounds. Main thread only.
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/core/model/SessionRow.h"
#include "platform/foundation/WeakPtr.h"

namespace gp {

class AppSettings;
class AttentionToasts;
class CheckingFlow;
class RingFlashes;
class SessionJumper;
class Workspace;
struct ToastRequest;

class StatusTransitions {
 public:
  // How many sessions that left the rows are remembered, newest kept.
  static constexpr std::size_t kDepartedKept = 256;

  struct Parts {
    AttentionToasts& toasts;
    RingFlashes& ring;
    SessionJumper& jumper;
    CheckingFlow& checking;
    const Workspace& workspace;  // the running editors
    const AppSettings& settings;
  };
  // Every reference must outlive the transitions; a toast's click does
  // nothing once they are gone.
  explicit StatusTransitions(Parts parts) : p_(parts) {}

  // The published rows, acknowledgements applied ("checking" is not).
  void notify(const std::vector<SessionRow>& rows);

  // The toast a row raises for a status.
  static ToastRequest toastFor(const SessionRow& row, SessionStatus status, const AppSettings& settings);

  bool primed() const { return primed_; }
  const std::map<std::string, SessionStatus>& lastStatus() const { return lastStatus_; }
  const std::set<std::string>& resolvedNeeds() const { return resolvedNeeds_; }

 private:
  void raise(const SessionRow& row, SessionStatus status);
  void flashInterrupted(const SessionRow& row);
  void autoJumpToNextNeeds(const std::vector<SessionRow>& rows);

  Parts p_;
  std::map<std::string, SessionStatus> lastStatus_;  // session id -> status at the last publish
  // Sessions that left the rows, with the status they left with; oldest first.
  std::deque<std::pair<std::string, SessionStatus>> departed_;
  bool primed_ = false;
  std::set<std::string> resolvedNeeds_;
  WeakPtrFactory<StatusTransitions> weak_{this};  // last: dies before the members its callbacks use
};

}  // namespace gp
