#pragma once
// A background agent's own token use. Claude Code writes the agent's replies
// to a transcript of its own, `<session transcript without .jsonl>/subagents/
// agent-<id>.jsonl`, never into the session's transcript, so the Stop of a
// turn does not see them. When the agent stops, this reads its transcript
// from where the last count ended up to its last whole line and sums each
// message once (a reply's lines repeat its usage under one message id; the
// last line's counts are the reply's final ones).
//
// The path is made from the session's transcript and the agent's id, both
// from the hook's input: the id must have an agent id's shape, and the file
// is reached from the transcript's folder one name at a time without
// following a link, so it can only lie under that folder.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "companions/hook/TurnUsage.h"

namespace gp::hook {

// Most read from an agent's transcript in one count; the rest is read at
// its next count.
inline constexpr std::uint64_t kMaxAgentBytes = 64ull * 1024 * 1024;

struct AgentUsage {
  TurnUsage usage;        // counts, calls and the agent's newest "claude-" model
  std::uint64_t end = 0;  // the transcript's bytes counted up to here
};

// Opens the agent's transcript as described above; -1 when the session's
// transcript is not an absolute ".jsonl" path, the id is not an agent id,
// any step is a link or missing, or the file is not a regular file.
int openAgentTranscript(std::string_view sessionTranscript, std::string_view agentId);

// The usage written from byte `from` on (none when the file is shorter).
// nullopt when the file cannot be opened (see above).
std::optional<AgentUsage> readAgentUsage(std::string_view sessionTranscript, std::string_view agentId,
                                         std::uint64_t from, std::uint64_t maxBytes = kMaxAgentBytes);

}  // namespace gp::hook
