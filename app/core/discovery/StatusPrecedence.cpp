#include "app/core/discovery/StatusPrecedence.h"

namespace gp {

StatusDecision decideStatus(const StatusInputs& in,
                            const std::function<ToolShells(double since)>& toolShells) {
  StatusDecision out;
  out.status = in.hookStatus;
  if (out.status == SessionStatus::needs) {
    if (toolShells(in.stateMTime).count >= 1) out.status = SessionStatus::working;
  } else if (out.status == SessionStatus::done) {
    if (in.stateBeforeLaunch) out.status = SessionStatus::idle;
  }

  if (out.status == SessionStatus::done || out.status == SessionStatus::idle) {
    ToolShells shells = toolShells(0);
    out.bgShells = shells.count;
    out.bgShellsSince = shells.earliest;
    if (shells.count > 0) out.status = SessionStatus::done;
  }

  const std::string& cli = in.cli.status;
  const bool newer = in.cli.updatedAt > in.stateMTime;
  if (cli == "waiting") {
    out.status = SessionStatus::needs;
  } else if (cli == "busy") {
    // Work the hooks do not announce (a compaction the user asked for fires
    // no prompt and no stop) still shows: a finished session the client
    // calls busy since is working.
    const bool lifted = out.status == SessionStatus::needs || out.status == SessionStatus::done ||
                        out.status == SessionStatus::idle;
    if (lifted && newer) out.status = SessionStatus::working;
  } else if (cli == "idle") {
    if ((out.status == SessionStatus::needs || out.status == SessionStatus::working) && newer) {
      out.status = SessionStatus::paused;
    }
  }
  return out;
}

}  // namespace gp
