/*
 * Keeps local and global monitors in one list and runs those whose mask matches an event. The list
 * lives in a shared state that subscriptions hold weakly, so a subscription may outlive the
 * monitors object. Adding or removing a monitor recomputes the combined global mask, and the
 * listener hears of it only when it changed.
 */
#include "platform/ui/EventMonitors.h"

#include <algorithm>

namespace gp {

struct EventMonitors::Entry {
  EventMask mask = 0;
  bool global = false;
  LocalHandler local;
  GlobalHandler observe;
  // Cleared on removal, so a run still walking its own copy of the list skips this entry.
  bool alive = true;
};

struct EventMonitors::State {
  std::vector<std::shared_ptr<Entry>> entries;
  std::function<void(EventMask)> listener;
  EventMask heard = 0;  // the global mask the listener last heard

  EventMask globalMask() const {
    EventMask m = 0;
    for (const auto& e : entries)
      if (e->global) m |= e->mask;
    return m;
  }
  // With global monitors for LeftMouseDown (1) and LeftMouseUp (2) the listener hears 3; when the
  // second goes it hears 1. Local monitors don't count in the mask, so they cause no call.
  void tell() {
    EventMask now = globalMask();
    if (now == heard || !listener) return;
    heard = now;
    listener(now);
  }
};

EventMonitors::EventMonitors() : state_(std::make_shared<State>()) {}
EventMonitors::~EventMonitors() = default;

namespace {
template <typename StateT, typename EntryT>
Subscription subscribe(const std::shared_ptr<StateT>& state, std::shared_ptr<EntryT> entry) {
  state->entries.push_back(entry);
  state->tell();
  std::weak_ptr<StateT> weak = state;
  return Subscription([weak, entry] {
    entry->alive = false;
    if (auto s = weak.lock()) {
      std::erase(s->entries, entry);
      s->tell();
    }
  });
}
}  // namespace

Subscription EventMonitors::addLocalMonitor(EventMask mask, LocalHandler handler) {
  auto entry = std::make_shared<Entry>();
  entry->mask = mask;
  entry->local = std::move(handler);
  return subscribe(state_, entry);
}

Subscription EventMonitors::addGlobalMonitor(EventMask mask, GlobalHandler handler) {
  auto entry = std::make_shared<Entry>();
  entry->mask = mask;
  entry->global = true;
  entry->observe = std::move(handler);
  return subscribe(state_, entry);
}

std::optional<Event> EventMonitors::runLocal(Event e) const {
  auto entries = state_->entries;  // monitors may come and go while they run
  for (const auto& entry : entries) {
    // The type is read afresh for each monitor, so one that changes it also decides which later
    // monitors match.
    if (!entry->alive || entry->global || !(entry->mask & maskOf(e.type))) continue;
    std::optional<Event> next = entry->local(e);
    if (!next) return std::nullopt;
    e = std::move(*next);
  }
  return e;
}

void EventMonitors::runGlobal(const Event& e) const {
  // A copy, so handlers may add or remove monitors without upsetting the loop; one added now waits
  // for the next event.
  auto entries = state_->entries;
  for (const auto& entry : entries) {
    if (entry->alive && entry->global && (entry->mask & maskOf(e.type))) entry->observe(e);
  }
}

size_t EventMonitors::localCount() const {
  return std::count_if(state_->entries.begin(), state_->entries.end(), [](const auto& e) { return !e->global; });
}

size_t EventMonitors::globalCount() const {
  return std::count_if(state_->entries.begin(), state_->entries.end(), [](const auto& e) { return e->global; });
}

EventMask EventMonitors::globalMask() const { return state_->globalMask(); }

void EventMonitors::setGlobalMaskListener(std::function<void(EventMask)> listener) {
  state_->listener = std::move(listener);
  // Forgetting the last mask tells a new listener at once of what is already wanted; if that is
  // nothing, it hears nothing yet.
  state_->heard = 0;
  state_->tell();
}

}  // namespace gp
