#pragma once
// One line of the events log (events.jsonl in the data directory): a task
// start ("run") or finish ("done") with its time, local day, project, title
// and terminal, and on "done" the turn's token counts and model. A "run" that
// a background agent's notification started, not the user, carries
// "follow_up":"agent" (the task goes on). An "agent" line carries what a
// background agent spent since its last such line: its tokens, calls and
// model, and its id in "agent"; it closes no run. Every line names the
// client's session in "session" when the event did, so that what a session
// spent is found again after a resume. A "tally" line, written when a
// session's process ends, carries per model what the client's own tally
// holds beyond the session's other lines (SessionTally.h).
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>

#include "companions/hook/TurnUsage.h"

namespace gp::hook {

struct EventLine {
  std::int64_t ts = 0;   // whole seconds since 1970
  std::string date;      // local day, yyyy-MM-dd
  std::string event;     // "run" or "done"
  std::string project;
  std::string title;     // left out when empty
  std::string tty;       // left out when empty: such a line pairs with nothing
  std::optional<TurnUsage> usage;  // "tok_in" … "api_calls", and "model" when known
  std::string followUp;  // "follow_up", left out when empty
  std::string agentId;   // "agent", left out when empty
  std::string session;   // "session": the client's session id, left out when empty
  bool callsKnown = true;  // "api_calls" with the usage; a tally does not know them

  std::string toJson() const;  // the line, ended by a line feed
};

// The local calendar day of a moment, yyyy-MM-dd ("1970-01-01" if it cannot
// be converted).
std::string localDate(std::time_t t);

}  // namespace gp::hook
