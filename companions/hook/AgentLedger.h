#pragma once
// How much of each background agent's transcript has been counted into the
// events log ("agent-usage-counted" in the data folder, one "<agent id>
// <bytes>[ pending]" a line, newest last). An agent can stop, be resumed by
// the user and stop again, with a notification each time: each count goes on
// from where the last one ended, so each of its messages is counted once.
// The notification can come before the agent's last reply is in its
// transcript (when it stops while the session's turn still runs), so it only
// marks the agent "pending"; the session's next Stop counts it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace gp::hook {

class AgentLedger {
 public:
  static constexpr std::size_t kMaxEntries = 512;

  // Lines that are not an agent id and a byte count are dropped.
  static AgentLedger parse(std::string_view text);
  std::string serialize() const;

  std::uint64_t counted(std::string_view agentId) const;  // 0 for an agent not counted yet
  // Records `end` for the agent as the newest entry, no longer pending;
  // beyond kMaxEntries the oldest entries go.
  void set(std::string_view agentId, std::uint64_t end);
  // Marks the agent as stopped and not yet counted.
  void markPending(std::string_view agentId);
  // The pending agents, oldest first, at most `limit`.
  std::vector<std::string> pending(std::size_t limit) const;

 private:
  struct Entry {
    std::string id;
    std::uint64_t end = 0;
    bool pending = false;
  };
  void put(Entry entry);
  std::vector<Entry> entries_;
};

}  // namespace gp::hook
