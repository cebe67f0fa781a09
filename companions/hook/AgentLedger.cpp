#include "companions/hook/AgentLedger.h"

#include <algorithm>

#include "companions/hook/TaskNotification.h"

namespace gp::hook {

AgentLedger AgentLedger::parse(std::string_view text) {
  AgentLedger ledger;
  while (!text.empty()) {
    std::size_t nl = text.find('\n');
    std::string_view line = text.substr(0, nl);
    text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
    std::size_t space = line.find(' ');
    if (space == std::string_view::npos) continue;
    std::string_view id = line.substr(0, space);
    std::string_view digits = line.substr(space + 1);
    if (!isAgentId(id) || digits.empty() || digits.size() > 19) continue;
    std::uint64_t end = 0;
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) continue;
    for (char c : digits) end = end * 10 + static_cast<std::uint64_t>(c - '0');
    ledger.set(id, end);
  }
  return ledger;
}

std::string AgentLedger::serialize() const {
  std::string out;
  for (const auto& [id, end] : entries_) out += id + " " + std::to_string(end) + "\n";
  return out;
}

std::uint64_t AgentLedger::counted(std::string_view agentId) const {
  for (const auto& [id, end] : entries_) {
    if (id == agentId) return end;
  }
  return 0;
}

void AgentLedger::set(std::string_view agentId, std::uint64_t end) {
  std::erase_if(entries_, [&](const auto& e) { return e.first == agentId; });
  entries_.emplace_back(std::string(agentId), end);
  if (entries_.size() > kMaxEntries) {
    entries_.erase(entries_.begin(), entries_.begin() + static_cast<std::ptrdiff_t>(entries_.size() - kMaxEntries));
  }
}

}  // namespace gp::hook
