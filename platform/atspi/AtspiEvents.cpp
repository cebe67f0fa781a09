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
constexpr const char* kMatches[] = {
    "type='signal',interface='org.a11y.atspi.Event.Object',member='StateChanged',arg0='focused'",
    "type='signal',interface='org.a11y.atspi.Event.Object',member='BoundsChanged'",
    "type='signal',interface='org.a11y.atspi.Event.Window'"};

}  // namespace

AtspiEvents::~AtspiEvents() {
  *alive_ = false;
  slots_.clear();
}

Expected<void> AtspiEvents::start(const std::string& address) {
  if (bus_) return {};
  auto connected = dbus::SessionBus::connect(loop_, address);
  if (!connected) return connected.error();
  bus_ = std::move(*connected);
  sd_bus* bus = bus_->bus();
  for (const char* rule : kMatches) {
    sd_bus_slot* slot = nullptr;
    if (sd_bus_add_match_async(bus, &slot, rule, &AtspiEvents::onSignal, nullptr, this) >= 0)
      slots_.push_back(bus_->slot(slot));
  }
  // The registry keeps the list for as long as our connection lives.
  for (const char* event : kRegisteredEvents) {
    sd_bus_message* m = nullptr;
    if (sd_bus_message_new_method_call(bus, &m, kRegistryName, kRegistryPath, kRegistryInterface,
                                       "RegisterEvent") < 0)
      continue;
    if (sd_bus_message_append(m, "sass", event, 0, "") >= 0) (void)sd_bus_send(bus, m, nullptr);
    sd_bus_message_unref(m);
  }
  bus_->kick();
  return {};
}

Subscription AtspiEvents::observe(pid_t pid, const std::string& path, const std::string& notification,
                                  Handler fn) {
  const std::uint64_t id = nextId_++;
  observers_[id] = Observer{pid, path, notification, std::move(fn)};
  std::weak_ptr<bool> alive = alive_;
  return Subscription([this, alive, id] {
    if (alive.lock()) observers_.erase(id);
  });
}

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
  if (member == "Minimize") return ax::WindowMiniaturizedNotification;
  if (member == "Restore") return ax::WindowDeminiaturizedNotification;
  if (member == "Deactivate") return "deactivate";
  return {};
}

int AtspiEvents::onSignal(sd_bus_message* m, void* self, sd_bus_error*) {
  auto* events = static_cast<AtspiEvents*>(self);
  const char* sender = sd_bus_message_get_sender(m);
  const char* path = sd_bus_message_get_path(m);
  const char* interface = sd_bus_message_get_interface(m);
  const char* member = sd_bus_message_get_member(m);
  if (!sender || !path || !interface || !member) return 0;
  const char* detail = nullptr;
  std::int32_t detail1 = 0;
  if (sd_bus_message_read(m, "si", &detail, &detail1) < 0) return 0;
  const std::string notification = notificationOf(interface, member, detail ? detail : "", detail1);
  if (!notification.empty()) events->handle(sender, ObjectRef{sender, path}, notification);
  return 0;
}

void AtspiEvents::handle(const std::string& sender, const ObjectRef& object, const std::string& notification) {
  if (auto known = pids_.find(sender); known != pids_.end()) {
    deliver(known->second, object, notification);
    return;
  }
  // The sender's process is asked once; its events wait for the answer.
  auto [queue, first] = waiting_.try_emplace(sender);
  queue->second.push_back(Pending{object, notification});
  if (!first) return;
  sd_bus_message* call = nullptr;
  sd_bus* bus = bus_->bus();
  if (sd_bus_message_new_method_call(bus, &call, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                     "org.freedesktop.DBus", "GetConnectionUnixProcessID") < 0)
    return;
  sd_bus_slot* slot = nullptr;
  if (sd_bus_message_append(call, "s", sender.c_str()) >= 0 &&
      sd_bus_call_async(bus, &slot, call, &AtspiEvents::onPid, this, 2'000'000) >= 0) {
    // The answer names no sender: keep it on the slot's description.
    sd_bus_slot_set_description(slot, sender.c_str());
    slots_.push_back(bus_->slot(slot));
  } else {
    waiting_.erase(sender);
  }
  sd_bus_message_unref(call);
  bus_->kick();
}

int AtspiEvents::onPid(sd_bus_message* m, void* self, sd_bus_error*) {
  auto* events = static_cast<AtspiEvents*>(self);
  const char* sender = nullptr;
  if (sd_bus_slot_get_description(sd_bus_get_current_slot(sd_bus_message_get_bus(m)), &sender) < 0 || !sender)
    return 0;
  const std::string name = sender;
  auto queue = events->waiting_.extract(name);
  std::uint32_t pid = 0;
  if (sd_bus_message_is_method_error(m, nullptr) || sd_bus_message_read(m, "u", &pid) < 0 || pid == 0) return 0;
  events->pids_[name] = static_cast<pid_t>(pid);
  if (queue.empty()) return 0;
  for (const Pending& p : queue.mapped()) events->deliver(static_cast<pid_t>(pid), p.object, p.notification);
  return 0;
}

void AtspiEvents::post(pid_t pid, const std::string& notification) { deliver(pid, ObjectRef{}, notification, true); }

void AtspiEvents::deliver(pid_t pid, const ObjectRef& object, const std::string& notification, bool anyObject) {
  if (notification == ax::FocusedUIElementChangedNotification) cache_.setFocused(pid, object);
  if (notification == ax::FocusedWindowChangedNotification) cache_.setActiveWindow(pid, object);
  if (notification == "deactivate") {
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
    Handler fn = it->second.fn;
    fn(pid, anyObject ? ObjectRef{object.bus, it->second.path} : object, notification);
  }
}

}  // namespace gp::atspi
