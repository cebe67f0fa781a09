/*
 * Follows the accessibility switch through asynchronous calls on the launcher. Answers about the
 * state, whether asked for or announced, meet in setEnabled, which passes on real changes only.
 * Callbacks are bound through weak_ and not a bare this, because a reply can arrive after the
 * object is gone.
 */
#include "platform/atspi/AccessibilityBusStatus.h"

#include <map>

#include "platform/atspi/AtspiProtocol.h"

namespace gp::atspi {

AccessibilityBusStatus::AccessibilityBusStatus(dbus::SessionBus& session, Handlers handlers)
    : session_(session), launcher_(session), handlers_(std::move(handlers)) {}

AccessibilityBusStatus::~AccessibilityBusStatus() = default;

// Subscribes before asking for the state, so a change that falls between the two steps is not
// missed. A failed subscription is passed over, while a failed address request is reported.
void AccessibilityBusStatus::start() {
  // Only the bus name's owner can send what this matches.
  auto changes =
      launcher_.onStatusChanged(weak_.bind([](AccessibilityBusStatus& s, dbus::Message& m) { s.changed(m); }));
  if (changes) changes_ = std::move(*changes);
  if (!launcher_.address(weak_.bind([](AccessibilityBusStatus& s, dbus::Message& m) { s.addressKnown(m); })))
    failed("cannot ask the session bus for the accessibility bus");
  askEnabled();
}

void AccessibilityBusStatus::failed(const std::string& problem) {
  if (handlers_.failed) handlers_.failed(problem);
}

void AccessibilityBusStatus::askEnabled() {
  (void)launcher_.enabled(weak_.bind([](AccessibilityBusStatus& s, Expected<dbus::Variant> on) {
    // No status service reads as off.
    s.setEnabled(on && on->get<bool>().value_or(false));
  }));
}

void AccessibilityBusStatus::turnOn() {
  (void)launcher_.turnOn(weak_.bind([](AccessibilityBusStatus& s, dbus::Message& m) { s.setDone(m); }));
}

void AccessibilityBusStatus::setEnabled(bool on) {
  // enabled_ starts empty, and an empty optional differs from false, so a first answer of "off"
  // still reaches the handler.
  if (enabled_ == on) return;
  enabled_ = on;
  if (handlers_.enabled) handlers_.enabled(on);
}

void AccessibilityBusStatus::addressKnown(dbus::Message& reply) {
  if (auto e = reply.error()) {
    failed("no accessibility bus: " + (e->message.empty() ? e->name : e->message));
    return;
  }
  std::string address;
  if (!reply.read(address) || address.empty()) {
    failed("the accessibility bus gave no address");
    return;
  }
  if (handlers_.address) handlers_.address(address);
}

// A signal that lacks the property, or carries it as something other than a boolean, leaves the
// state as it was.
void AccessibilityBusStatus::changed(dbus::Message& signal) {
  std::string interface;
  std::map<std::string, dbus::Variant> properties;
  if (!signal.read(interface, properties)) return;
  auto enabled = properties.find(kEnabledProperty);
  if (enabled == properties.end()) return;
  if (auto on = enabled->second.get<bool>()) setEnabled(*on);
}

// If the launcher also announces the change, setEnabled drops whichever of the two equal answers
// comes second.
void AccessibilityBusStatus::setDone(dbus::Message& reply) {
  if (auto e = reply.error()) {
    failed("accessibility could not be turned on: " + (e->message.empty() ? e->name : e->message));
    return;
  }
  // Not every launcher announces the change: read it back.
  askEnabled();
}

}  // namespace gp::atspi
