#pragma once
// The idle auto-jump and the automatic return. At each publish, while the
// user has left keyboard and pointer alone for the chosen seconds, the next
// session of the idle pool (the first of "needs" and "paused", in the user's
// priority, that some session has) that this idle spell has not visited yet
// is brought to the front (the caller marks it "checking"); one already in
// front counts as visited. The first such jump remembers the home application (else the
// front one) as the origin. Once no session needs the user any more, the
// user is taken back there. Activity starts a new spell; turning the feature
// off forgets the visits and the pending return. Idle time counts from the
// later of the user's last input and this object's making (the app's
// start): a desktop left alone before the launch is not an idle spell of
// ours. Every jump it makes is logged. Main thread only.
//
// A jump acts only on a reading the desktop takes at that moment: a source
// that carries an older answer forward (GNOME's idle monitor) would miss a
// key pressed since. A reading already short of the threshold settles it
// (a carried one is never short of the truth); one that calls for a jump
// asks the desktop afresh, and the jump waits for that answer, then decides
// on it and on the latest publish's rows; a jump made then reaches the
// caller through onLaterJump. With a threshold, the user must also have
// left the input alone for kQuietAfterInput at least.
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/core/model/SessionRow.h"
#include "platform/foundation/WeakPtr.h"

namespace gp {

class AppSettings;
class AttentionCycle;
class Environment;
class HomeTracker;
class IdleTime;
class JumpController;
class OriginSnapshots;
class ShellServices;
class SystemLog;
class WallClock;

class IdleAutoJump {
 public:
  // Every reference must outlive this object.
  struct Parts {
    const AppSettings& settings;
    const IdleTime& idle;
    const Environment& environment;  // GP_DEBUG: one trace line per publish
    SystemLog& log;
    ShellServices& shell;
    JumpController& jumps;
    AttentionCycle& cycle;  // the origin, the pending return, the return itself
    const HomeTracker& home;
    const OriginSnapshots& origins;
    const WallClock& clock;  // the start of this object counts as input
  };
  static constexpr double kQuietAfterInput = 3.0;

  explicit IdleAutoJump(Parts parts);

  // The session it jumped to during this call, if any; a jump that waits
  // for the desktop's answer goes to onLaterJump instead.
  std::optional<SessionRow> maybeIdleAutoJump(const std::vector<SessionRow>& rows);
  void maybeAutoReturn(const std::vector<SessionRow>& rows);
  // Hears the jumps made once a fresh reading came (the caller marks them
  // "checking" as it marks the others).
  void onLaterJump(std::function<void(const SessionRow&)> fn) { laterJump_ = std::move(fn); }

  const std::set<std::string>& visited() const { return visited_; }
  // A fresh reading is asked for and not yet answered.
  bool awaitingReading() const { return awaiting_; }

 private:
  // Seconds without input, counted from the start at most.
  double sinceStart(double idle) const;
  double threshold() const;
  // The first session of the pool this spell has not visited; forgets the
  // visits of sessions that left the pool.
  std::optional<SessionRow> nextTarget(const std::vector<SessionRow>& rows);
  // The decision on a fresh reading, over the latest rows.
  std::optional<SessionRow> decide(std::optional<double> fresh);
  void freshReading(std::optional<double> fresh);

  Parts p_;
  double startedAt_;
  std::set<std::string> visited_;  // this idle spell's jumps
  std::vector<SessionRow> rows_;   // the latest publish's, for a decision that waits
  bool awaiting_ = false;
  bool deciding_ = false;  // inside maybeIdleAutoJump: an answer now is this call's
  std::optional<SessionRow> decidedNow_;
  std::function<void(const SessionRow&)> laterJump_;
  WeakPtrFactory<IdleAutoJump> weak_{this};  // last: dies before the members its callbacks use
};

}  // namespace gp
