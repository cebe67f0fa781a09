#pragma once
// Event monitors. A local monitor sees this application's events before
// they are dispatched and may change one, pass it on, or swallow it (by
// returning none); a global monitor only observes events sent to other
// applications. Dropping the returned subscription removes the monitor.
// Main thread only.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/system/Subscription.h"
#include "platform/ui/Event.h"

namespace gp {

class EventMonitors {
 public:
  using LocalHandler = std::function<std::optional<Event>(const Event&)>;
  using GlobalHandler = std::function<void(const Event&)>;

  EventMonitors();
  ~EventMonitors();
  EventMonitors(const EventMonitors&) = delete;
  EventMonitors& operator=(const EventMonitors&) = delete;

  [[nodiscard]] Subscription addLocalMonitor(EventMask mask, LocalHandler handler);
  [[nodiscard]] Subscription addGlobalMonitor(EventMask mask, GlobalHandler handler);

  // Runs the local monitors whose mask matches, in the order added; none
  // when one swallowed the event. Monitors may be added or removed meanwhile.
  std::optional<Event> runLocal(Event e) const;
  void runGlobal(const Event& e) const;

  size_t localCount() const;
  size_t globalCount() const;

  // The events some global monitor wants, and who hears when that changes:
  // a desktop asks its display for other applications' input only while
  // someone watches for it.
  EventMask globalMask() const;
  void setGlobalMaskListener(std::function<void(EventMask)> listener);

 private:
  struct Entry;
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace gp
