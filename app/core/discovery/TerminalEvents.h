#pragma once
// The live terminals' events since their sessions began, kept from one scan
// to the next in memory of their own: each update reads only what was
// appended to the events log since the last one and keeps the few events of
// live terminals, so a scan costs the same however long the log has grown and
// the rest of the log is never held. The whole log is read again only when
// the live terminals or their sessions change (a session started or ended)
// or the log was read afresh (replaced, cut short or rewritten).
//
// For each live terminal: its events in log order, and the model of its last
// "done" event that names a Claude model. Scan queue only.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/usage/UsageEventList.h"

namespace gp {

class EventsLog;

class TerminalEvents {
 public:
  // Each live terminal with the time its session began (seconds since
  // 1970): its events stamped earlier belong to an earlier session.
  using Live = std::map<std::string, double>;

  TerminalEvents();
  ~TerminalEvents();

  // Brings the index up to date with the events log at `path`, read through
  // `log` (which only this index reads), for the terminals in `live`.
  void update(EventsLog& log, const std::string& path, const Live& live);

  // The terminal's events in log order; empty for a terminal not live at the
  // last update. Valid until the next update.
  const std::vector<const UsageEvent*>& eventsOf(const std::string& tty) const;
  // The same, only those stamped at or after `from` (seconds since 1970).
  std::vector<const UsageEvent*> eventsSince(const std::string& tty, double from) const;
  // The model of the terminal's last "done" event naming a "claude-" model;
  // null when there is none.
  const std::string* lastDoneModel(const std::string& tty) const;

  // Events looked at so far, for tests and benchmarks.
  std::size_t eventsVisited() const { return visited_; }

 private:
  struct Terminal {
    double from = 0;
    std::vector<const UsageEvent*> events;
    std::string lastDoneModel;
    bool hasModel = false;
  };
  void restart();
  void take(const UsageEvent& e);

  Live live_;
  std::unique_ptr<UsageEventList> kept_;  // the live terminals' events, copied
  std::map<std::string, Terminal, std::less<>> terminals_;
  std::size_t visited_ = 0;
};

}  // namespace gp
