/*
 * Turns the ledger's text into entries and back, keeping one entry per agent id. Reading, setting
 * and marking all go through put, which moves the agent it touches to the end, so position in the
 * vector stands for age. Eviction and the oldest-first pending list both rest on that order.
 */
#include "companions/hook/AgentLedger.h"

#include <algorithm>
#include <utility>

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
    bool pending = false;
    if (std::size_t mark = digits.find(' '); mark != std::string_view::npos) {
      // A third field must be exactly "pending", or the whole line is dropped: "a1 40 pending"
      // gives the digits "40" and a set flag.
      if (digits.substr(mark + 1) != "pending") continue;
      pending = true;
      digits = digits.substr(0, mark);
    }
    // Nineteen digits at most, since 9999999999999999999 still fits 64 unsigned bits and the sum
    // below cannot wrap.
    if (!isAgentId(id) || digits.empty() || digits.size() > 19) continue;
    std::uint64_t end = 0;
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) continue;
    for (char c : digits) end = end * 10 + static_cast<std::uint64_t>(c - '0');
    ledger.put({std::string(id), end, pending});
  }
  return ledger;
}

std::string AgentLedger::serialize() const {
  std::string out;
  for (const auto& e : entries_) out += e.id + " " + std::to_string(e.end) + (e.pending ? " pending\n" : "\n");
  return out;
}

std::uint64_t AgentLedger::counted(std::string_view agentId) const {
  for (const auto& e : entries_) {
    if (e.id == agentId) return e.end;
  }
  return 0;
}

void AgentLedger::set(std::string_view agentId, std::uint64_t end) { put({std::string(agentId), end, false}); }

// The count is looked up before put erases the old entry, so the bytes already counted survive the
// mark; an unknown agent starts at 0.
void AgentLedger::markPending(std::string_view agentId) { put({std::string(agentId), counted(agentId), true}); }

std::vector<std::string> AgentLedger::pending(std::size_t limit) const {
  std::vector<std::string> ids;
  for (const auto& e : entries_) {
    if (e.pending && ids.size() < limit) ids.push_back(e.id);
  }
  return ids;
}

void AgentLedger::put(Entry entry) {
  std::erase_if(entries_, [&](const Entry& e) { return e.id == entry.id; });
  entries_.push_back(std::move(entry));
  if (entries_.size() > kMaxEntries) {
    entries_.erase(entries_.begin(), entries_.begin() + static_cast<std::ptrdiff_t>(entries_.size() - kMaxEntries));
  }
}

}  // namespace gp::hook
