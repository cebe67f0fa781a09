/*
 * Keeps copies of the log events that belong to live terminals, so that a scan need not go through
 * the whole log again. update() starts over when the live map changes; the log reader then hands
 * each event it reads to take(), which filters it and files it under its terminal. The queries
 * answer from terminals_, whose pointers lead into kept_, so the two are rebuilt together.
 */
#include "app/core/discovery/TerminalEvents.h"

#include "app/usage/EventsLog.h"

namespace gp {

TerminalEvents::TerminalEvents() : kept_(std::make_unique<UsageEventList>()) {}

TerminalEvents::~TerminalEvents() = default;

void TerminalEvents::update(EventsLog& log, const std::string& path, const Live& live) {
  if (live != live_) {
    live_ = live;
    // Another set of terminals or sessions: their events may lie anywhere
    // in the log, so it is read again from its start.
    log.startOver();
    restart();
  }
  // Nothing is lost by not reading here: the next non-empty set differs from live_ and starts
  // over.
  if (live_.empty()) return;
  log.readNew(path, [this] { restart(); }, [this](const UsageEvent& e) {
    ++visited_;
    take(e);
  });
}

// Seeds the terminals from live_, so update() stores the new map before calling this.
void TerminalEvents::restart() {
  kept_ = std::make_unique<UsageEventList>();
  terminals_.clear();
  for (const auto& [tty, from] : live_) terminals_[tty].from = from;
}

void TerminalEvents::take(const UsageEvent& e) {
  if (!e.hasTerminal()) return;
  auto it = terminals_.find(e.ttyText().view());
  if (it == terminals_.end()) return;
  Terminal& terminal = it->second;
  if (static_cast<double>(e.ts()) < terminal.from) return;
  // The event's texts belong to the piece of the log being read: copy it.
  UsageEvent& kept = kept_->next();
  kept = UsageEvent::make(e.fields(), kept_->pool());
  kept_->commit();
  terminal.events.push_back(&kept);
  if (kept.isDone()) {
    auto model = kept.model();
    // A later "done" without such a model leaves the earlier name in place.
    if (model && model->rfind("claude-", 0) == 0) {
      terminal.lastDoneModel.assign(*model);
      terminal.hasModel = true;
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
  for (const UsageEvent* e : eventsOf(tty)) {
    if (static_cast<double>(e->ts()) >= from) out.push_back(e);
  }
  return out;
}

const std::string* TerminalEvents::lastDoneModel(const std::string& tty) const {
  auto it = terminals_.find(tty);
  return it != terminals_.end() && it->second.hasModel ? &it->second.lastDoneModel : nullptr;
}

}  // namespace gp
