#include "tests/x11/TrayWatcher.h"

namespace gp::x11test {

const sd_bus_vtable* TrayWatcher::vtable() {
  static const sd_bus_vtable table[] = {
      SD_BUS_VTABLE_START(0),
      SD_BUS_METHOD("RegisterStatusNotifierItem", "s", "", onRegister, SD_BUS_VTABLE_UNPRIVILEGED),
      SD_BUS_PROPERTY("IsStatusNotifierHostRegistered", "b", getProperty, 0, SD_BUS_VTABLE_PROPERTY_CONST),
      SD_BUS_PROPERTY("RegisteredStatusNotifierItems", "as", getProperty, 0, 0),
      SD_BUS_PROPERTY("ProtocolVersion", "i", getProperty, 0, SD_BUS_VTABLE_PROPERTY_CONST),
      SD_BUS_SIGNAL("StatusNotifierItemRegistered", "s", 0),
      SD_BUS_SIGNAL("StatusNotifierHostRegistered", "", 0),
      SD_BUS_VTABLE_END,
  };
  return table;
}

TrayWatcher::TrayWatcher(MainLoop& loop, const std::string& address) {
  auto bus = dbus::SessionBus::connect(loop, address);
  if (!bus) return;
  bus_ = std::move(*bus);
  sd_bus* b = bus_->bus();
  sd_bus_slot* s = nullptr;
  if (sd_bus_add_object_vtable(b, &s, "/StatusNotifierWatcher", "org.kde.StatusNotifierWatcher", vtable(), this) >= 0)
    object_ = bus_->slot(s);
  s = nullptr;
  if (sd_bus_match_signal_async(b, &s, nullptr, "/StatusNotifierItem", "org.kde.StatusNotifierItem", "NewIcon",
                                onNewIcon, nullptr, this) >= 0)
    match_ = bus_->slot(s);
  // Only the daemon answers this one, so waiting for it here is safe.
  named_ = sd_bus_request_name(b, "org.kde.StatusNotifierWatcher", 0) >= 0;
  bus_->kick();
}

TrayWatcher::~TrayWatcher() = default;

void TrayWatcher::readIcon(const std::string& service) {
  icon.reset();
  sd_bus_slot* s = nullptr;
  if (sd_bus_call_method_async(bus_->bus(), &s, service.c_str(), "/StatusNotifierItem",
                               "org.freedesktop.DBus.Properties", "Get", onIcon, this, "ss",
                               "org.kde.StatusNotifierItem", "IconPixmap") >= 0)
    iconCall_ = bus_->slot(s);
  bus_->kick();
}

void TrayWatcher::call(const std::string& service, const char* method, int x, int y) {
  sd_bus_slot* s = nullptr;
  if (sd_bus_call_method_async(bus_->bus(), &s, service.c_str(), "/StatusNotifierItem",
                               "org.kde.StatusNotifierItem", method, onReply, this, "ii", x, y) >= 0)
    call_ = bus_->slot(s);
  bus_->kick();
}

int TrayWatcher::onRegister(sd_bus_message* m, void* self, sd_bus_error*) {
  const char* service = nullptr;
  if (sd_bus_message_read(m, "s", &service) >= 0) static_cast<TrayWatcher*>(self)->registered.push_back(service);
  return sd_bus_reply_method_return(m, "");
}

int TrayWatcher::onNewIcon(sd_bus_message*, void* self, sd_bus_error*) {
  ++static_cast<TrayWatcher*>(self)->newIcons;
  return 0;
}

int TrayWatcher::onIcon(sd_bus_message* m, void* self, sd_bus_error*) {
  auto* w = static_cast<TrayWatcher*>(self);
  std::vector<TrayPixmap> pixmaps;
  if (sd_bus_message_is_method_error(m, nullptr)) return 0;
  if (sd_bus_message_enter_container(m, 'v', "a(iiay)") < 0) return 0;
  if (sd_bus_message_enter_container(m, 'a', "(iiay)") < 0) return 0;
  while (sd_bus_message_enter_container(m, 'r', "iiay") > 0) {
    TrayPixmap p;
    const void* data = nullptr;
    size_t size = 0;
    if (sd_bus_message_read(m, "ii", &p.width, &p.height) < 0) return 0;
    if (sd_bus_message_read_array(m, 'y', &data, &size) < 0) return 0;
    auto* bytes = static_cast<const uint8_t*>(data);
    p.argb.assign(bytes, bytes + size);
    pixmaps.push_back(std::move(p));
    sd_bus_message_exit_container(m);
  }
  w->icon = std::move(pixmaps);
  return 0;
}

int TrayWatcher::onReply(sd_bus_message*, void* self, sd_bus_error*) {
  ++static_cast<TrayWatcher*>(self)->replies;
  return 0;
}

int TrayWatcher::getProperty(sd_bus*, const char*, const char*, const char* property, sd_bus_message* reply,
                             void* self, sd_bus_error*) {
  auto* w = static_cast<TrayWatcher*>(self);
  std::string p = property;
  if (p == "IsStatusNotifierHostRegistered") return sd_bus_message_append(reply, "b", 1);
  if (p == "ProtocolVersion") return sd_bus_message_append(reply, "i", 0);
  int r = sd_bus_message_open_container(reply, 'a', "s");
  for (const auto& s : w->registered)
    if (r >= 0) r = sd_bus_message_append(reply, "s", s.c_str());
  if (r >= 0) r = sd_bus_message_close_container(reply);
  return r;
}

}  // namespace gp::x11test
