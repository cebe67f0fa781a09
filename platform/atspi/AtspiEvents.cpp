/*
 * Turns the accessibility bus's signals into notifications and hands them to the observers of the
 * process they came from. A signal passes from heard(), which names it, to handle(), which finds
 * the sender's process, and on to deliver(), which updates the focus cache and then runs the
 * observers. Signals of a sender whose process is not known yet queue in waiting_ until pidKnown()
 * delivers them in order of arrival. post() enters at the last step, without a signal. Observers
 * may register before start(), since observe() touches just the map.
 */
#include "platform/atspi/AtspiEvents.h"

#include "platform/atspi/AtspiProtocol.h"
#include "platform/system/AXNames.h"

namespace gp::atspi {

namespace {

// What applications are asked to send, and what we match on our connection.
constexpr const char* kRegisteredEvents[] = {"object:state-changed:focused", "object:bounds-changed",
                                             "window:activate",  "window:deactivate",
                                             "window:minimize",  "window:restore",
                                             "window:move",      "window:resize"};
// Window events are matched as a whole interface; notificationOf() drops those that have no
// notification.
const dbus::Match kMatches[] = {{"", "", kObjectEvents, "StateChanged", "focused"},
                                {"", "", kObjectEvents, "BoundsChanged", ""},
                                {"", "", kWindowEvents, "", ""}};

}  // namespace

// Weak pointers go first, so late replies and subscriptions that outlive this object find nothing
// to call; then the matches go while the connection still exists.
AtspiEvents::~AtspiEvents() {
  weak_.invalidateWeakPtrs();
  matches_.clear();
}

Expected<void> AtspiEvents::start(const std::string& address) {
  // A second start keeps the first connection and ignores the new address. After a failed connect
  // bus_ is still null, so start() can be tried again.
  if (bus_) return {};
  auto connected = dbus::SessionBus::connect(loop_, address);
  if (!connected) return connected.error();
  bus_ = std::move(*connected);
  for (const dbus::Match& match : kMatches) {
    auto slot = bus_->match(match, weak_.bind([](AtspiEvents& events, dbus::Message& m) { events.heard(m); }));
    if (slot) matches_.push_back(std::move(*slot));
  }
  // The registry keeps the list for as long as our connection lives.
  for (const char* event : kRegisteredEvents) {
    dbus::Message m = bus_->newCall(kRegistryName, kRegistryPath, kRegistryInterface, "RegisterEvent", event,
                                    std::vector<std::string>{}, "");
    (void)bus_->send(m);
  }
  return {};
}

// Ids are not reused, so ending an old subscription cannot remove a later observer.
Subscription AtspiEvents::observe(pid_t pid, const std::string& path, const std::string& notification,
                                  Handler fn) {
  const std::uint64_t id = nextId_++;
  observers_[id] = Observer{pid, path, notification, std::move(fn)};
  return Subscription(weak_.bind([id](AtspiEvents& events) { events.observers_.erase(id); }));
}

// A focus event with detail1 of 1 is a gain and gives the focus notification; with 0 it is a loss
// and gives nothing, as the element gaining the focus sends its own.
std::string AtspiEvents::notificationOf(const std::string& interface, const std::string& member,
                                        const std::string& detail, std::int32_t detail1) {
  if (interface == kObjectEvents) {
    if (member == "StateChanged" && detail == "focused" && detail1 != 0)
      return ax::FocusedUIElementChangedNotification;
    if (member == "BoundsChanged") return ax::ResizedNotification;
    return {};
  }
  if (interface != kWindowEvents) return {};
  if (member == "Activate") return ax::FocusedWindowChangedNotification;
  if (member == "Move") return ax::MovedNotification;
  if (member == "Resize") return ax::ResizedNotification;
  if (member == "Minimize") return ax::WindowMinimizedNotification;
  if (member == "Restore") return ax::WindowUnminimizedNotification;
  // A marker for deliver(), which clears the cache on it and returns before any observer could see
  // it.
  if (member == "Deactivate") return "deactivate";
  return {};
}

void AtspiEvents::heard(dbus::Message& m) {
  const std::string sender = m.sender(), path = m.path(), interface = m.interface(), member = m.member();
  if (sender.empty() || path.empty() || interface.empty() || member.empty()) return;
  std::string detail;
  std::int32_t detail1 = 0;
  if (!m.read(detail, detail1)) return;
  const std::string notification = notificationOf(interface, member, detail, detail1);
  if (!notification.empty()) handle(sender, ObjectRef{sender, path}, notification);
}

void AtspiEvents::handle(const std::string& sender, const ObjectRef& object, const std::string& notification) {
  if (auto known = pids_.find(sender); known != pids_.end()) {
    deliver(known->second, object, notification);
    return;
  }
  // The sender's process is asked once; its events wait for the answer.
  auto [queue, first] = waiting_.try_emplace(sender);
  // Three events before the answer make one call and three deliveries: the first creates the queue
  // and asks, the others just join it.
  queue->second.push_back(Pending{object, notification});
  if (!first) return;
  dbus::Message call = bus_->newCall("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                     "GetConnectionUnixProcessID", sender);
  auto asked = bus_->call(
      call, weak_.bind([sender](AtspiEvents& events, dbus::Message& reply) { events.pidKnown(sender, reply); }), 2);
  // Without this, later events would find a queue, take the question as asked and wait for an
  // answer that never comes.
  if (!asked) waiting_.erase(sender);
}

void AtspiEvents::pidKnown(const std::string& sender, dbus::Message& reply) {
  // Taken out before the reply is checked, so a failed answer drops the queued events and the
  // sender's next event asks again.
  auto queue = waiting_.extract(sender);
  std::uint32_t pid = 0;
  if (reply.isError() || !reply.read(pid) || pid == 0) return;
  pids_[sender] = static_cast<pid_t>(pid);
  if (queue.empty()) return;
  for (const Pending& p : queue.mapped()) deliver(static_cast<pid_t>(pid), p.object, p.notification);
}

void AtspiEvents::post(pid_t pid, const std::string& notification) { deliver(pid, ObjectRef{}, notification, true); }

void AtspiEvents::deliver(pid_t pid, const ObjectRef& object, const std::string& notification, bool anyObject) {
  // The cache changes before the observers run, so one that asks for the focused window in its
  // handler gets the new one.
  if (notification == ax::FocusedUIElementChangedNotification) cache_.setFocused(pid, object);
  if (notification == ax::FocusedWindowChangedNotification) cache_.setActiveWindow(pid, object);
  if (notification == "deactivate") {
    // If window B's activation arrives before window A's deactivation, B stays remembered, because
    // the cache compares the object first.
    cache_.clearActiveWindow(pid, object);
    return;
  }
  // An observer may end subscriptions (its own too) while it runs.
  std::vector<std::uint64_t> ids;
  for (const auto& [id, o] : observers_) {
    if (o.pid == pid && o.notification == notification && (anyObject || o.path.empty() || o.path == object.path))
      ids.push_back(id);
  }
  for (std::uint64_t id : ids) {
    auto it = observers_.find(id);
    if (it == observers_.end()) continue;
    // A copy, because a handler that ends its own subscription erases the stored function while it
    // runs.
    Handler fn = it->second.fn;
    // For a posted notification, each observer is given the path it registered, since no object
    // came with it.
    fn(pid, anyObject ? ObjectRef{object.bus, it->second.path} : object, notification);
  }
}

}  // namespace gp::atspi
