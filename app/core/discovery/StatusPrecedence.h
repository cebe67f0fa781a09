#pragma once
// The status word of a session from its three witnesses, strongest last:
//  1. the hook's state file: "needs" turns "working" once a tool shell
//     started after it was written (the user approved); a "done" written
//     before this run of the app (LaunchStateFiles) reads "idle";
//  2. running tool shells keep a finished session "done";
//  3. Claude Code's own session file: "waiting" always means "needs"; "busy"
//     or "idle" newer than the state file correct a stale "needs" or
//     "working" (an approval, or an interrupt, which fires no hook).
// Every "later" is strictly later.
#include <cstdint>
#include <functional>
#include <string>

#include "app/core/discovery/CliSessionFile.h"
#include "app/core/discovery/ProcessInspector.h"
#include "app/settings/SessionStatus.h"

namespace gp {

struct StatusDecision {
  SessionStatus status = SessionStatus::idle;
  // Set only when step 1 left "done" or "idle"; step 3 does not change them.
  std::int64_t bgShells = 0;
  double bgShellsSince = 0;
  bool operator==(const StatusDecision&) const = default;
};

struct StatusInputs {
  SessionStatus hookStatus = SessionStatus::idle;  // as the state file reader gives it
  double stateMTime = 0;
  bool stateBeforeLaunch = false;  // the state file is the one there before this run began
  CliSessionStatus cli;
};

// `toolShells(since)` counts the session's running tool shells started after `since`.
StatusDecision decideStatus(const StatusInputs& in,
                            const std::function<ToolShells(double since)>& toolShells);

}  // namespace gp
