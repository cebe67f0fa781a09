#pragma once
// The usage of the turn that just ended, as the Stop event reports it.
// Claude Code may start the Stop hook before the turn's last reply is in the
// transcript; summing at once would miss that reply (a one-reply turn would
// count nothing). So when the first read does not find the record that ends
// the turn (TurnEnd.h), this follows the transcript from where that read
// ended, at most `waitSeconds`, and then sums whatever the turn holds.
#include <optional>
#include <string>
#include <string_view>

#include "companions/hook/TranscriptFollower.h"
#include "companions/hook/TurnUsage.h"

namespace gp::hook {

// How long a Stop event waits at most for the turn's last reply.
inline constexpr double kTurnEndWaitSeconds = 1.5;

struct FinishedTurnQuery {
  std::string transcript;        // absolute path
  bool sinceStopHook = false;    // see TurnUsageScanner
  TurnMarks marks;               // the Stop event's "last_assistant_message" and "prompt_id"
  double waitSeconds = kTurnEndWaitSeconds;
};

struct FinishedTurn {
  TurnUsage usage;
  bool waited = false;    // the ending was not there at first
  bool timedOut = false;  // and had not come when the bound was reached
};

// nullopt when the transcript cannot be read.
std::optional<FinishedTurn> readFinishedTurn(const FinishedTurnQuery& query);

}  // namespace gp::hook
