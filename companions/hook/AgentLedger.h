#pragma once
// How much of each background agent's transcript has been counted into the
// events log ("agent-usage-counted" in the data folder, one "<agent id>
// <bytes>" a line, newest last). An agent can stop, be resumed by the user
// and stop again, with a notification each time: each count goes on from
// where the last one ended, so each of its messages is counted once.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace gp::hook {

class AgentLedger {
 public:
  static constexpr std::size_t kMaxEntries = 512;

  // Lines that are not an agent id and a byte count are dropped.
  static AgentLedger parse(std::string_view text);
  std::string serialize() const;

  std::uint64_t counted(std::string_view agentId) const;  // 0 for an agent not counted yet
  // Records `end` for the agent as the newest entry; beyond kMaxEntries the
  // oldest entries go.
  void set(std::string_view agentId, std::uint64_t end);

 private:
  std::vector<std::pair<std::string, std::uint64_t>> entries_;
};

}  // namespace gp::hook
