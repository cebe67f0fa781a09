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
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/core/model/SessionRow.h"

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
  explicit IdleAutoJump(Parts parts);

  // The session it jumped to, if any.
  std::optional<SessionRow> maybeIdleAutoJump(const std::vector<SessionRow>& rows);
  void maybeAutoReturn(const std::vector<SessionRow>& rows);

  const std::set<std::string>& visited() const { return visited_; }

 private:
  // Seconds without input, counted from the start at most.
  double idleSeconds() const;

  Parts p_;
  double startedAt_;
  std::set<std::string> visited_;  // this idle spell's jumps
};

}  // namespace gp
