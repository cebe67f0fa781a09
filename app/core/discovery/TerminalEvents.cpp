#include "app/core/discovery/TerminalEvents.h"

namespace gp {

void TerminalEvents::update(const UsageEvents& events, const std::set<std::string>& live) {
  if (live != live_ || events.textOwner() != textOwner_ || events.size() < indexed_) restart(events, live);
  events.forEachIn(indexed_, events.size(), [this](const UsageEvent& e) { take(e); });
  // A long walk (the first, or a new set of terminals) touched pages the next
  // scans will not: drop them, they stay in the log's backing file. The
  // terminals' own events come back a page each when read.
  if (events.size() - indexed_ >= usage_detail::kChunkSize) events.releasePages();
  visited_ += events.size() - indexed_;
  indexed_ = events.size();
  events_ = events;
}

void TerminalEvents::restart(const UsageEvents& events, const std::set<std::string>& live) {
  live_ = live;
  textOwner_ = events.textOwner();
  indexed_ = 0;
  terminals_.clear();
  byHandle_.clear();
  for (const std::string& tty : live_) terminals_.try_emplace(tty);
}

void TerminalEvents::take(const UsageEvent& e) {
  if (!e.hasTerminal()) return;
  // Equal interned texts share a handle, so most events are matched by identity.
  InternedText tty = e.ttyText();
  auto [it, fresh] = byHandle_.try_emplace(tty.identity(), nullptr);
  if (fresh) {
    auto found = terminals_.find(std::string(tty.view()));
    if (found != terminals_.end()) it->second = &found->second;
  }
  Terminal* terminal = it->second;
  if (!terminal) return;
  terminal->events.push_back(&e);
  terminal->times.push_back(e.ts());
  if (e.isDone()) {
    auto model = e.model();
    if (model && model->rfind("claude-", 0) == 0) {
      terminal->lastDoneModel.assign(*model);
      terminal->hasModel = true;
    }
  }
}

const std::vector<const UsageEvent*>& TerminalEvents::eventsOf(const std::string& tty) const {
  static const std::vector<const UsageEvent*> kNone;
  auto it = terminals_.find(tty);
  return it == terminals_.end() ? kNone : it->second.events;
}

std::vector<const UsageEvent*> TerminalEvents::eventsSince(const std::string& tty, double from) const {
  std::vector<const UsageEvent*> out;
  auto it = terminals_.find(tty);
  if (it == terminals_.end()) return out;
  const Terminal& t = it->second;
  for (std::size_t i = 0; i < t.events.size(); ++i) {
    if (static_cast<double>(t.times[i]) >= from) out.push_back(t.events[i]);
  }
  return out;
}

const std::string* TerminalEvents::lastDoneModel(const std::string& tty) const {
  auto it = terminals_.find(tty);
  return it != terminals_.end() && it->second.hasModel ? &it->second.lastDoneModel : nullptr;
}

}  // namespace gp
