#include "app/core/discovery/StatusPrecedence.h"

namespace gp {

StatusDecision decideStatus(const StatusInputs& in,
                            const std::function<ToolShells(double since)>& toolShells) {
  StatusDecision out;
  out.status = in.hookStatus;
  if (out.status == "needs") {
    if (toolShells(in.stateMTime).count >= 1) out.status = "working";
  } else if (out.status == "done") {
    if (in.launchTime > in.stateMTime) out.status = "idle";
  }

  if (out.status == "done" || out.status == "idle") {
    ToolShells shells = toolShells(0);
    out.bgShells = shells.count;
    out.bgShellsSince = shells.earliest;
    if (shells.count > 0) out.status = "done";
  }

  const std::string& cli = in.cli.status;
  const bool newer = in.cli.updatedAt > in.stateMTime;
  if (cli == "waiting") {
    out.status = "needs";
  } else if (cli == "busy") {
    if (out.status == "needs" && newer) out.status = "working";
  } else if (cli == "idle") {
    if ((out.status == "needs" || out.status == "working") && newer) out.status = "paused";
  }
  return out;
}

}  // namespace gp
