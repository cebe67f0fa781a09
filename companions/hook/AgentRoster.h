#pragma once
// The background-agent roster of one terminal: one JSON object per line with
// "id", "type", "desc", "start", "end" (0 while running), "tokens", "model".
//
// What the hook payloads allow, and so how entries come and go:
// - An agent starts with its tool call (PreToolUse of the Task or Agent tool).
//   Its own id is not known yet, so the entry goes under the call's id
//   ("toolu_…") for the time being.
// - The call's result (PostToolUse) carries the agent's id, its token total
//   and whether it goes on in the background: the entry takes the agent's id
//   (which also names its transcript and step file) and the model it runs
//   on ("resolvedModel"), and, unless it goes on, its end time and tokens.
// - A background agent's tokens come with the notification the client sends
//   when it stops ("<subagent_tokens>", else the sum of its transcript), and
//   its model from its transcript when the result named none.
// - Tool calls made inside an agent carry the agent's id; the first one seen
//   for an unknown id hands it to the oldest running entry still under a
//   call's id (of the same agent type when the payload names it).
// - A turn's end that lists no background tasks ends every running entry.
// - A new prompt drops the finished entries; a new or cleared conversation
//   drops the roster.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gp::hook {

struct AgentEntry {
  std::string id;
  std::string type;
  std::string desc;
  std::int64_t start = 0;
  std::int64_t end = 0;  // 0 while running
  std::int64_t tokens = 0;
  std::string model;

  bool running() const { return end <= 0; }
  bool provisional() const { return std::string_view(id).starts_with("toolu_"); }
};

class AgentRoster {
 public:
  static constexpr std::size_t kMaxEntries = 50;

  // Lines that are not an object with a non-empty "id" are dropped.
  static AgentRoster parse(std::string_view text);
  std::string serialize() const;  // empty for an empty roster

  const std::vector<AgentEntry>& entries() const { return entries_; }
  bool empty() const { return entries_.empty(); }
  const AgentEntry* find(std::string_view id) const;

  // Adds the entry, replacing one with the same id. Beyond kMaxEntries the
  // oldest finished entries go first, then the oldest running ones.
  void start(AgentEntry entry);
  // Ends the entry `id` at `end` with `tokens`; renames it to `agentId` when
  // that is not empty. False when there is no such entry.
  bool finish(std::string_view id, std::int64_t end, std::int64_t tokens, std::string_view agentId);
  // Renames the entry `id` (still running) to `agentId`; false without one.
  bool rename(std::string_view id, std::string_view agentId);
  // Sets the entry's tokens (when given) and model (when not empty); false
  // when there is no such entry or nothing changed.
  bool describe(std::string_view id, std::optional<std::int64_t> tokens, std::string_view model);
  // Gives `agentId` to the oldest running provisional entry (of `agentType`
  // when that is not empty). Returns the entry's former id.
  std::optional<std::string> adopt(std::string_view agentId, std::string_view agentType);
  // Ends every running entry at `end`; returns their ids.
  std::vector<std::string> finishRunning(std::int64_t end);
  // Drops the finished entries.
  void dropFinished();

 private:
  std::vector<AgentEntry> entries_;
};

}  // namespace gp::hook
