/*
 * Holds a session's agents as one JSON object a line and carries each from start to finish. An
 * entry can be listed under one id and later take the agent's own through adopt, rename or finish;
 * each of these guards against two entries ending up with the same id. Lookups walk the list from
 * the front, and list order also decides which entry is adopted or evicted first.
 */
#include "companions/hook/AgentRoster.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "companions/hook/JsonDoc.h"
#include "companions/hook/JsonOut.h"
#include "platform/foundation/Text.h"

namespace gp::hook {
namespace {

// Checks the range before the cast, because converting a double that does not fit the integer is
// undefined. A missing or out-of-range number becomes 0, and 12.9 becomes 12.
std::int64_t wholeNumber(JsonValue v) {
  auto d = v.number();
  if (!d || *d < -1e15 || *d > 1e15) return 0;
  return static_cast<std::int64_t>(std::trunc(*d));
}

std::string text(JsonValue v) {
  auto s = v.string();
  return s ? std::string(*s) : std::string();
}

}  // namespace

AgentRoster AgentRoster::parse(std::string_view input) {
  AgentRoster roster;
  for (const std::string& line : text::splitLines(input)) {
    auto doc = JsonDoc::parse(line);
    if (!doc) continue;
    JsonValue o = doc->root();
    auto id = o["id"].string();
    if (!o.isObject() || !id || id->empty()) continue;
    roster.entries_.push_back(AgentEntry{std::string(*id), text(o["type"]), text(o["desc"]), wholeNumber(o["start"]),
                                         wholeNumber(o["end"]), wholeNumber(o["tokens"]), text(o["model"])});
  }
  return roster;
}

std::string AgentRoster::serialize() const {
  std::string out;
  for (const auto& e : entries_) {
    out += JsonOut()
               .add("id", e.id)
               .add("type", e.type)
               .add("desc", e.desc)
               .add("start", e.start)
               .add("end", e.end)
               .add("tokens", e.tokens)
               .add("model", e.model)
               .line();
  }
  return out;
}

const AgentEntry* AgentRoster::find(std::string_view id) const {
  for (const auto& e : entries_) {
    if (e.id == id) return &e;
  }
  return nullptr;
}

void AgentRoster::start(AgentEntry entry) {
  std::erase_if(entries_, [&](const AgentEntry& e) { return e.id == entry.id; });
  entries_.push_back(std::move(entry));
  while (entries_.size() > kMaxEntries) {
    // The first entry no longer running makes room; only when all still run does the front one go.
    auto victim = std::find_if(entries_.begin(), entries_.end(), [](const AgentEntry& e) { return !e.running(); });
    entries_.erase(victim != entries_.end() ? victim : entries_.begin());
  }
}

bool AgentRoster::finish(std::string_view id, std::int64_t end, std::int64_t tokens, std::string_view agentId) {
  if (find(id) == nullptr) return false;
  // The agent's own id wins over an entry that already took it.
  if (!agentId.empty() && agentId != id) std::erase_if(entries_, [&](const AgentEntry& e) { return e.id == agentId; });
  for (auto& e : entries_) {
    if (e.id != id) continue;
    // An end of zero or less is stored as 1, so a finished entry always has a positive end.
    e.end = end > 0 ? end : 1;
    e.tokens = tokens;
    if (!agentId.empty()) e.id = std::string(agentId);
    break;
  }
  return true;
}

bool AgentRoster::rename(std::string_view id, std::string_view agentId) {
  // Refusing an id already listed keeps ids unique; it also makes renaming an entry to its present
  // id return false.
  if (agentId.empty() || find(agentId) != nullptr) return false;
  for (auto& e : entries_) {
    if (e.id == id) {
      e.id = std::string(agentId);
      return true;
    }
  }
  return false;
}

// True only if a stored value really changed. No token count or an empty model leaves the old
// value, while a count of 0 does overwrite it.
bool AgentRoster::describe(std::string_view id, std::optional<std::int64_t> tokens, std::string_view model) {
  for (auto& e : entries_) {
    if (e.id != id) continue;
    bool changed = false;
    if (tokens && *tokens != e.tokens) {
      e.tokens = *tokens;
      changed = true;
    }
    if (!model.empty() && model != e.model) {
      e.model = std::string(model);
      changed = true;
    }
    return changed;
  }
  return false;
}

std::optional<std::string> AgentRoster::adopt(std::string_view agentId, std::string_view agentType) {
  if (agentId.empty() || find(agentId) != nullptr) return std::nullopt;
  for (auto& e : entries_) {
    if (!e.running() || !e.provisional()) continue;
    // Types rule an entry out only when both are known and differ. For an agent of type "b" and
    // candidates typed "a", "" and "b" in that order, the untyped second one is taken.
    if (!agentType.empty() && !e.type.empty() && e.type != agentType) continue;
    std::string former = std::exchange(e.id, std::string(agentId));
    return former;
  }
  return std::nullopt;
}

// Returns just the ids ended by this call, and leaves their token counts as they were.
std::vector<std::string> AgentRoster::finishRunning(std::int64_t end) {
  std::vector<std::string> ids;
  for (auto& e : entries_) {
    if (!e.running()) continue;
    e.end = end > 0 ? end : 1;
    ids.push_back(e.id);
  }
  return ids;
}

void AgentRoster::dropFinished() {
  std::erase_if(entries_, [](const AgentEntry& e) { return !e.running(); });
}

}  // namespace gp::hook
