#include "tests/x11/FakePortal.h"

#include "platform/dbus/RawBus.h"

#include <cerrno>
#include <cstring>

namespace gp::x11test {
namespace {

constexpr const char* kPortalPath = "/org/freedesktop/portal/desktop";
constexpr const char* kSettings = "org.freedesktop.portal.Settings";

// Checks the key; answers NotFound for any other, as a portal does.
bool askedForScheme(sd_bus_message* m, sd_bus_error* error) {
  const char* space = nullptr;
  const char* key = nullptr;
  if (sd_bus_message_read(m, "ss", &space, &key) < 0) return false;
  if (std::strcmp(space, "org.freedesktop.appearance") == 0 && std::strcmp(key, "color-scheme") == 0) return true;
  sd_bus_error_set(error, "org.freedesktop.portal.Error.NotFound", "Requested setting not found");
  return false;
}

}  // namespace

const sd_bus_vtable* FakePortal::vtable(bool hasReadOne) {
  static const sd_bus_vtable both[] = {
      SD_BUS_VTABLE_START(0),
      SD_BUS_METHOD("Read", "ss", "v", onRead, SD_BUS_VTABLE_UNPRIVILEGED),
      SD_BUS_METHOD("ReadOne", "ss", "v", onReadOne, SD_BUS_VTABLE_UNPRIVILEGED),
      SD_BUS_SIGNAL("SettingChanged", "ssv", 0),
      SD_BUS_VTABLE_END,
  };
  static const sd_bus_vtable readOnly[] = {
      SD_BUS_VTABLE_START(0),
      SD_BUS_METHOD("Read", "ss", "v", onRead, SD_BUS_VTABLE_UNPRIVILEGED),
      SD_BUS_SIGNAL("SettingChanged", "ssv", 0),
      SD_BUS_VTABLE_END,
  };
  return hasReadOne ? both : readOnly;
}

FakePortal::FakePortal(MainLoop& loop, const std::string& address, uint32_t colorScheme, bool hasReadOne)
    : scheme_(colorScheme) {
  auto bus = dbus::SessionBus::connect(loop, address);
  if (!bus) return;
  bus_ = std::move(*bus);
  sd_bus_slot* s = nullptr;
  if (sd_bus_add_object_vtable(dbus::rawBus(*bus_), &s, kPortalPath, kSettings, vtable(hasReadOne), this) < 0) return;
  object_ = bus_->slot(s);
  // Only the daemon answers this one, so waiting for it here is safe.
  named_ = sd_bus_request_name(dbus::rawBus(*bus_), "org.freedesktop.portal.Desktop", 0) >= 0;
  bus_->kick();
}

void FakePortal::setColorScheme(uint32_t value) {
  scheme_ = value;
  sd_bus_emit_signal(dbus::rawBus(*bus_), kPortalPath, kSettings, "SettingChanged", "ssv", "org.freedesktop.appearance",
                     "color-scheme", "u", value);
  bus_->kick();
}

void FakePortal::changeOtherSetting() {
  sd_bus_emit_signal(dbus::rawBus(*bus_), kPortalPath, kSettings, "SettingChanged", "ssv", "org.freedesktop.appearance",
                     "accent-color", "u", 1u);
  bus_->kick();
}

int FakePortal::onReadOne(sd_bus_message* m, void* self, sd_bus_error* error) {
  auto* p = static_cast<FakePortal*>(self);
  ++p->reads;
  if (!askedForScheme(m, error)) return -ENOENT;
  return sd_bus_reply_method_return(m, "v", "u", p->scheme_);
}

int FakePortal::onRead(sd_bus_message* m, void* self, sd_bus_error* error) {
  auto* p = static_cast<FakePortal*>(self);
  ++p->reads;
  if (!askedForScheme(m, error)) return -ENOENT;
  // The older call wraps the value in one variant more.
  sd_bus_message* reply = nullptr;
  int r = sd_bus_message_new_method_return(m, &reply);
  if (r >= 0) r = sd_bus_message_open_container(reply, 'v', "v");
  if (r >= 0) r = sd_bus_message_append(reply, "v", "u", p->scheme_);
  if (r >= 0) r = sd_bus_message_close_container(reply);
  if (r >= 0) r = sd_bus_send(nullptr, reply, nullptr);
  sd_bus_message_unref(reply);
  return r;
}

}  // namespace gp::x11test
