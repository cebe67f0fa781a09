#include "companions/hook/TaskNotification.h"

#include "companions/hook/TurnUsage.h"

namespace gp::hook {
namespace {

constexpr std::string_view kOpen = "<task-notification>";

std::string_view leftTrimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\n' || s.front() == '\r')) {
    s.remove_prefix(1);
  }
  return s;
}

// The text of `<tag>…</tag>` at `from` (a position of "<tag>"), or nullopt.
std::optional<std::string_view> tagText(std::string_view text, std::size_t from, std::string_view tag) {
  if (from == std::string_view::npos) return std::nullopt;
  std::size_t start = from + tag.size() + 2;
  std::string close = "</" + std::string(tag) + ">";
  std::size_t end = text.find(close, start);
  if (end == std::string_view::npos) return std::nullopt;
  return text.substr(start, end - start);
}

std::string openTag(std::string_view tag) { return "<" + std::string(tag) + ">"; }

}  // namespace

bool isTaskNotification(std::string_view prompt) { return leftTrimmed(prompt).starts_with(kOpen); }

bool isAgentId(std::string_view id) {
  if (id.empty() || id.size() > 64) return false;
  for (char c : id) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

std::optional<TaskNotification> parseTaskNotification(std::string_view prompt) {
  if (!isTaskNotification(prompt)) return std::nullopt;
  TaskNotification n;
  // The id comes before the agent's result, the usage after it: the result is
  // the agent's own text and may hold anything, so the id is the first such
  // tag and the token total the last.
  if (auto id = tagText(prompt, prompt.find(openTag("task-id")), "task-id"); id && isAgentId(*id)) {
    n.agentId = std::string(*id);
  }
  if (auto tokens = tagText(prompt, prompt.rfind(openTag("subagent_tokens")), "subagent_tokens");
      tokens && !tokens->empty() && tokens->size() <= 15) {
    std::int64_t value = 0;
    bool digits = true;
    for (char c : *tokens) {
      if (c < '0' || c > '9') {
        digits = false;
        break;
      }
      value = value * 10 + (c - '0');
    }
    if (digits && value <= kMaxRecordTokens) n.tokens = value;
  }
  return n;
}

}  // namespace gp::hook
