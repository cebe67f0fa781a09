#pragma once
// The prompt Claude Code writes itself when a background agent stops: a
// "<task-notification>" message with the agent's id ("<task-id>"), the call's
// id, its status, summary and result, and "<usage>" with the agent's token
// total ("<subagent_tokens>"). It starts a turn of its own, but the task is
// still the user's: such a prompt is the agent's follow-up, not a new task.
// The same agent may notify again after the user resumed it.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace gp::hook {

struct TaskNotification {
  std::string agentId;                // empty when missing or not an agent id
  std::optional<std::int64_t> tokens;  // "<subagent_tokens>", when given and sane
};

// True for a prompt that the client generated: a task notification.
bool isTaskNotification(std::string_view prompt);

// nullopt when `prompt` is not a task notification.
std::optional<TaskNotification> parseTaskNotification(std::string_view prompt);

// An agent id as Claude Code makes them ("a7a1c23a42c222ff6"): 1 to 64
// letters, digits, "_" or "-". It names the agent's transcript file.
bool isAgentId(std::string_view id);

}  // namespace gp::hook
