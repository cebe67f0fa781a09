#pragma once
// Work time and tokens of one session from its events in the events log:
// each "run" paired with the next "done" inside the work window adds its
// duration (a day or longer, or negative, adds nothing); every "done" and
// every background agent's "agent" line in the window adds its tokens; a run still open while the session is in flight
// counts up to now.
#include <cstdint>
#include <vector>

namespace gp {

class UsageEvent;

struct SessionUsageResult {
  std::int64_t workSec = 0;
  std::int64_t tokens = 0;
  bool operator==(const SessionUsageResult&) const = default;
};

// `events` in log order; `boundary` opens the window (seconds since 1970); the
// log's times are whole seconds, so the window opens at the start of that second.
SessionUsageResult sessionUsage(const std::vector<const UsageEvent*>& events, double boundary,
                                bool inFlight, double now);

}  // namespace gp
