#pragma once
// The events log's events of the live terminals, kept from one scan to the
// next: each update looks only at the events appended since the last one, so
// a scan costs the same however long the log has grown. The whole log is
// looked at again only when the set of live terminals changes (a session
// started or ended) or the log was read afresh (replaced or cut short).
//
// For each live terminal: its events in log order, and the model of its last
// "done" event that names a Claude model. Scan queue only.
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/usage/UsageEvents.h"

namespace gp {

class TerminalEvents {
 public:
  // Brings the index up to `events` (a snapshot of the same log as before, or
  // of a log read afresh) for the terminals named in `live`.
  void update(const UsageEvents& events, const std::set<std::string>& live);

  // The terminal's events in log order; empty for a terminal not live at the
  // last update. Valid until the next update.
  const std::vector<const UsageEvent*>& eventsOf(const std::string& tty) const;
  // The same, only those stamped at or after `from` (seconds since 1970). The
  // times are kept in the index: a terminal name reused over months leaves
  // its old events all through the log, and reading them would bring their
  // pages back into memory at every scan.
  std::vector<const UsageEvent*> eventsSince(const std::string& tty, double from) const;
  // The model of the terminal's last "done" event naming a "claude-" model;
  // null when there is none.
  const std::string* lastDoneModel(const std::string& tty) const;

  // Events looked at so far, for tests and benchmarks.
  std::size_t eventsVisited() const { return visited_; }

 private:
  struct Terminal {
    std::vector<const UsageEvent*> events;
    std::vector<std::int64_t> times;  // each event's time, beside it
    std::string lastDoneModel;
    bool hasModel = false;
  };
  void restart(const UsageEvents& events, const std::set<std::string>& live);
  void take(const UsageEvent& e);

  UsageEvents events_;  // keeps the indexed events alive
  std::shared_ptr<const void> textOwner_;  // tells one log's events from a new read's
  std::size_t indexed_ = 0;
  std::set<std::string> live_;
  std::unordered_map<std::string, Terminal> terminals_;
  // A terminal's text handle to its entry; null for a terminal not live.
  std::unordered_map<const void*, Terminal*> byHandle_;
  std::size_t visited_ = 0;
};

}  // namespace gp
