#include "platform/atspi/AccessibilityBusStatus.h"

#include <cstring>

#include "platform/atspi/AtspiProtocol.h"

namespace gp::atspi {

namespace {
constexpr const char* kProperties = "org.freedesktop.DBus.Properties";
}  // namespace

AccessibilityBusStatus::AccessibilityBusStatus(dbus::SessionBus& session, Handlers handlers)
    : session_(session), handlers_(std::move(handlers)) {}

AccessibilityBusStatus::~AccessibilityBusStatus() = default;

void AccessibilityBusStatus::start() {
  sd_bus* bus = session_.bus();
  sd_bus_slot* slot = nullptr;
  // Only the bus name's owner can send what this rule matches.
  const std::string rule = std::string("type='signal',sender='") + kBusName + "',path='" + kBusPath +
                           "',interface='" + kProperties + "',member='PropertiesChanged',arg0='" +
                           kStatusInterface + "'";
  if (sd_bus_add_match_async(bus, &slot, rule.c_str(), &AccessibilityBusStatus::onChanged, nullptr, this) >= 0)
    slots_.push_back(session_.slot(slot));
  slot = nullptr;
  if (sd_bus_call_method_async(bus, &slot, kBusName, kBusPath, kBusInterface, "GetAddress",
                               &AccessibilityBusStatus::onAddress, this, "") >= 0)
    slots_.push_back(session_.slot(slot));
  else if (handlers_.failed)
    handlers_.failed("cannot ask the session bus for the accessibility bus");
  askEnabled();
  session_.kick();
}

void AccessibilityBusStatus::askEnabled() {
  sd_bus_slot* slot = nullptr;
  if (sd_bus_call_method_async(session_.bus(), &slot, kBusName, kBusPath, kProperties, "Get",
                               &AccessibilityBusStatus::onEnabled, this, "ss", kStatusInterface,
                               kEnabledProperty) >= 0)
    slots_.push_back(session_.slot(slot));
}

void AccessibilityBusStatus::turnOn() {
  sd_bus_slot* slot = nullptr;
  if (sd_bus_call_method_async(session_.bus(), &slot, kBusName, kBusPath, kProperties, "Set",
                               &AccessibilityBusStatus::onSet, this, "ssv", kStatusInterface, kEnabledProperty,
                               "b", 1) >= 0)
    slots_.push_back(session_.slot(slot));
  session_.kick();
}

void AccessibilityBusStatus::setEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  if (handlers_.enabled) handlers_.enabled(on);
}

int AccessibilityBusStatus::onAddress(sd_bus_message* m, void* self, sd_bus_error*) {
  auto* status = static_cast<AccessibilityBusStatus*>(self);
  const char* address = nullptr;
  if (const sd_bus_error* e = sd_bus_message_get_error(m)) {
    if (status->handlers_.failed)
      status->handlers_.failed(std::string("no accessibility bus: ") + (e->message ? e->message : e->name));
    return 0;
  }
  if (sd_bus_message_read(m, "s", &address) < 0 || !address || !*address) {
    if (status->handlers_.failed) status->handlers_.failed("the accessibility bus gave no address");
    return 0;
  }
  if (status->handlers_.address) status->handlers_.address(address);
  return 0;
}

int AccessibilityBusStatus::onEnabled(sd_bus_message* m, void* self, sd_bus_error*) {
  auto* status = static_cast<AccessibilityBusStatus*>(self);
  int on = 0;
  // No status service reads as off.
  if (sd_bus_message_is_method_error(m, nullptr) || sd_bus_message_read(m, "v", "b", &on) < 0) on = 0;
  status->setEnabled(on != 0);
  return 0;
}

int AccessibilityBusStatus::onChanged(sd_bus_message* m, void* self, sd_bus_error*) {
  auto* status = static_cast<AccessibilityBusStatus*>(self);
  const char* interface = nullptr;
  if (sd_bus_message_read(m, "s", &interface) < 0) return 0;
  if (sd_bus_message_enter_container(m, 'a', "{sv}") <= 0) return 0;
  while (sd_bus_message_enter_container(m, 'e', "sv") > 0) {
    const char* name = nullptr;
    int on = 0;
    if (sd_bus_message_read(m, "s", &name) < 0) return 0;
    if (name && std::strcmp(name, kEnabledProperty) == 0 && sd_bus_message_read(m, "v", "b", &on) >= 0) {
      status->setEnabled(on != 0);
    } else if (sd_bus_message_skip(m, "v") < 0) {
      return 0;
    }
    if (sd_bus_message_exit_container(m) < 0) return 0;
  }
  return 0;
}

int AccessibilityBusStatus::onSet(sd_bus_message* m, void* self, sd_bus_error*) {
  auto* status = static_cast<AccessibilityBusStatus*>(self);
  if (const sd_bus_error* e = sd_bus_message_get_error(m)) {
    if (status->handlers_.failed)
      status->handlers_.failed(std::string("accessibility could not be turned on: ") +
                               (e->message ? e->message : e->name));
    return 0;
  }
  // Not every launcher announces the change: read it back.
  status->askEnabled();
  status->session_.kick();
  return 0;
}

}  // namespace gp::atspi
