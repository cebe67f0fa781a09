#include "tests/x11/TrayWatcher.h"

#include "platform/dbus/RawBus.h"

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
  sd_bus* b = dbus::rawBus(*bus_);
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
  if (sd_bus_call_method_async(dbus::rawBus(*bus_), &s, service.c_str(), "/StatusNotifierItem",
                               "org.freedesktop.DBus.Properties", "Get", onIcon, this, "ss",
                               "org.kde.StatusNotifierItem", "IconPixmap") >= 0)
    iconCall_ = bus_->slot(s);
  bus_->kick();
}

void TrayWatcher::call(const std::string& service, const char* method, int x, int y) {
  sd_bus_slot* s = nullptr;
  if (sd_bus_call_method_async(dbus::rawBus(*bus_), &s, service.c_str(), "/StatusNotifierItem",
                               "org.kde.StatusNotifierItem", method, onReply, this, "ii", x, y) >= 0)
    call_ = bus_->slot(s);
  bus_->kick();
}

void TrayWatcher::getItemProperty(const std::string& service, const char* property, sd_bus_message_handler_t handler,
                                  dbus::Slot& slot) {
  sd_bus_slot* s = nullptr;
  if (sd_bus_call_method_async(dbus::rawBus(*bus_), &s, service.c_str(), "/StatusNotifierItem",
                               "org.freedesktop.DBus.Properties", "Get", handler, this, "ss",
                               "org.kde.StatusNotifierItem", property) >= 0)
    slot = bus_->slot(s);
  bus_->kick();
}

void TrayWatcher::readMenu(const std::string& service) {
  menu.reset();
  menuService_ = service;
  getItemProperty(service, "Menu", onMenuPath, menuCall_);
}

int TrayWatcher::onMenuPath(sd_bus_message* m, void* self, sd_bus_error*) {
  auto* w = static_cast<TrayWatcher*>(self);
  const char* path = nullptr;
  if (sd_bus_message_is_method_error(m, nullptr) || sd_bus_message_read(m, "v", "o", &path) < 0) return 0;
  w->menuPath_ = path;
  sd_bus_slot* s = nullptr;
  if (sd_bus_call_method_async(dbus::rawBus(*w->bus_), &s, w->menuService_.c_str(), path, "com.canonical.dbusmenu",
                               "GetLayout", onLayout, w, "iias", 0, -1, 0) >= 0)
    w->layoutCall_ = w->bus_->slot(s);
  w->bus_->kick();
  return 0;
}

namespace {
// One (ia{sv}av) and its children, depth first.
int readEntry(sd_bus_message* m, int depth, std::vector<TrayWatcher::MenuEntry>& out) {
  if (sd_bus_message_enter_container(m, 'r', "ia{sv}av") <= 0) return -1;
  TrayWatcher::MenuEntry e;
  e.depth = depth;
  if (sd_bus_message_read(m, "i", &e.id) < 0) return -1;
  if (sd_bus_message_enter_container(m, 'a', "{sv}") < 0) return -1;
  while (sd_bus_message_enter_container(m, 'e', "sv") > 0) {
    const char* name = nullptr;
    if (sd_bus_message_read(m, "s", &name) < 0) return -1;
    const std::string n = name;
    const char* text = nullptr;
    int flag = 0;
    if (n == "type" || n == "label" || n == "children-display") {
      if (sd_bus_message_read(m, "v", "s", &text) < 0) return -1;
      if (n == "type") e.type = text;
      if (n == "label") e.label = text;
    } else if (n == "enabled" || n == "visible") {
      if (sd_bus_message_read(m, "v", "b", &flag) < 0) return -1;
      (n == "enabled" ? e.enabled : e.visible) = flag != 0;
    } else if (sd_bus_message_skip(m, "v") < 0) {
      return -1;
    }
    sd_bus_message_exit_container(m);
  }
  sd_bus_message_exit_container(m);
  if (depth > 0) out.push_back(e);
  if (sd_bus_message_enter_container(m, 'a', "v") < 0) return -1;
  while (sd_bus_message_enter_container(m, 'v', "(ia{sv}av)") > 0) {
    if (readEntry(m, depth + 1, out) < 0) return -1;
    sd_bus_message_exit_container(m);
  }
  sd_bus_message_exit_container(m);
  sd_bus_message_exit_container(m);
  return 0;
}
}  // namespace

int TrayWatcher::onLayout(sd_bus_message* m, void* self, sd_bus_error*) {
  auto* w = static_cast<TrayWatcher*>(self);
  if (sd_bus_message_is_method_error(m, nullptr)) return 0;
  MenuLayout layout;
  layout.path = w->menuPath_;
  if (sd_bus_message_read(m, "u", &layout.revision) < 0) return 0;
  if (readEntry(m, 0, layout.entries) < 0) return 0;
  w->menu = std::move(layout);
  return 0;
}

void TrayWatcher::menuEvent(const std::string& service, int id, const char* event) {
  sd_bus_slot* s = nullptr;
  if (sd_bus_call_method_async(dbus::rawBus(*bus_), &s, service.c_str(), menuPath_.c_str(), "com.canonical.dbusmenu", "Event",
                               onMenuReply, this, "isvu", id, event, "i", 0, 0u) >= 0)
    eventCall_ = bus_->slot(s);
  bus_->kick();
}

int TrayWatcher::onMenuReply(sd_bus_message* m, void* self, sd_bus_error*) {
  auto* w = static_cast<TrayWatcher*>(self);
  if (const sd_bus_error* e = sd_bus_message_get_error(m))
    w->menuErrors.push_back(e->name ? e->name : "");
  else
    ++w->menuReplies;
  return 0;
}

void TrayWatcher::aboutToShow(const std::string& service, int id) {
  needsUpdate.reset();
  sd_bus_slot* s = nullptr;
  if (sd_bus_call_method_async(dbus::rawBus(*bus_), &s, service.c_str(), menuPath_.c_str(), "com.canonical.dbusmenu",
                               "AboutToShow", onAboutToShow, this, "i", id) >= 0)
    showCall_ = bus_->slot(s);
  bus_->kick();
}

int TrayWatcher::onAboutToShow(sd_bus_message* m, void* self, sd_bus_error*) {
  int b = 0;
  if (!sd_bus_message_is_method_error(m, nullptr) && sd_bus_message_read(m, "b", &b) >= 0)
    static_cast<TrayWatcher*>(self)->needsUpdate = b != 0;
  return 0;
}

void TrayWatcher::readText(const std::string& service) {
  title.reset();
  toolTip.reset();
  getItemProperty(service, "Title", onTitle, titleCall_);
  getItemProperty(service, "ToolTip", onToolTip, tipCall_);
}

int TrayWatcher::onTitle(sd_bus_message* m, void* self, sd_bus_error*) {
  const char* text = nullptr;
  if (!sd_bus_message_is_method_error(m, nullptr) && sd_bus_message_read(m, "v", "s", &text) >= 0)
    static_cast<TrayWatcher*>(self)->title = text;
  return 0;
}

int TrayWatcher::onToolTip(sd_bus_message* m, void* self, sd_bus_error*) {
  if (sd_bus_message_is_method_error(m, nullptr)) return 0;
  const char *icon = nullptr, *heading = nullptr, *body = nullptr;
  if (sd_bus_message_enter_container(m, 'v', "(sa(iiay)ss)") < 0) return 0;
  if (sd_bus_message_enter_container(m, 'r', "sa(iiay)ss") < 0) return 0;
  if (sd_bus_message_read(m, "s", &icon) < 0 || sd_bus_message_skip(m, "a(iiay)") < 0 ||
      sd_bus_message_read(m, "ss", &heading, &body) < 0)
    return 0;
  static_cast<TrayWatcher*>(self)->toolTip = std::make_pair(std::string(heading), std::string(body));
  return 0;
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
