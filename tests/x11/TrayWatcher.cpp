/*
 * Plays the host's side of the tray protocol on one bus connection. The constructor exports the
 * watcher object, listens for icon changes and then takes the watcher's name; the other methods
 * use that connection, so ok() must be true before they are called. Each sends its request and
 * returns at once, and the answer fills a public field or raises a counter while the main loop
 * runs, so a caller pumps the loop until that happens. readMenu has to finish before menuEvent or
 * aboutToShow, which use the menu path it found.
 */
#include "tests/x11/TrayWatcher.h"

#include <systemd/sd-bus.h>

#include <cstdint>
#include <tuple>

#include "platform/dbus/RemoteInterface.h"

namespace gp::x11test {
namespace {

// Serves both as the interface name and as the bus name requested below.
constexpr const char* kWatcher = "org.kde.StatusNotifierWatcher";
constexpr const char* kItemPath = "/StatusNotifierItem";
constexpr const char* kItem = "org.kde.StatusNotifierItem";
constexpr const char* kMenu = "com.canonical.dbusmenu";

// IconPixmap's entries, (iiay) each.
using Pixmaps = std::vector<std::tuple<std::int32_t, std::int32_t, std::vector<std::uint8_t>>>;
// ToolTip: icon name, pixmaps, heading, body.
using ToolTip = std::tuple<std::string, Pixmaps, std::string, std::string>;

// One (ia{sv}av) and its children, depth first. The layout nests itself
// through variants, which the typed layer reads only as far as their
// signature: it is walked here in sd-bus's words.
int readEntry(sd_bus_message* m, int depth, std::vector<TrayWatcher::MenuEntry>& out) {
  if (sd_bus_message_enter_container(m, 'r', "ia{sv}av") <= 0) return -1;
  // An entry that doesn't mention enabled or visible keeps the struct's default of true.
  TrayWatcher::MenuEntry e;
  e.depth = depth;
  if (sd_bus_message_read(m, "i", &e.id) < 0) return -1;
  if (sd_bus_message_enter_container(m, 'a', "{sv}") < 0) return -1;
  // Each pass must read or skip its value completely, because sd-bus refuses to leave a container
  // with unread data in it. That is why children-display is read though it isn't kept, and unknown
  // properties are skipped.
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
  // Added before its children, so a parent precedes them: a root holding File (with Open inside)
  // and Quit gives File at depth 1, Open at 2, Quit at 1.
  if (depth > 0) out.push_back(e);
  if (sd_bus_message_enter_container(m, 'a', "v") < 0) return -1;
  while (sd_bus_message_enter_container(m, 'v', "(ia{sv}av)") > 0) {
    if (readEntry(m, depth + 1, out) < 0) return -1;
    sd_bus_message_exit_container(m);
  }
  // Two levels to leave: the array of children, then this entry's own struct, which puts the
  // caller back in the variant it opened.
  sd_bus_message_exit_container(m);
  sd_bus_message_exit_container(m);
  return 0;
}

}  // namespace

// The bus is this watcher's own and goes with it: no handler below outlives it.
TrayWatcher::TrayWatcher(MainLoop& loop, const std::string& address) {
  auto bus = dbus::SessionBus::connect(loop, address);
  // Leaves named_ false, so ok() reports the failure.
  if (!bus) return;
  bus_ = std::move(*bus);
  dbus::Interface watcher(kWatcher);
  watcher
      .method("RegisterStatusNotifierItem", "s", "",
              [this](dbus::MethodCall& call) {
                std::string service;
                if (call.read(service)) registered.push_back(service);
              })
      .property("IsStatusNotifierHostRegistered", [] { return true; })
      .property("RegisteredStatusNotifierItems", [this] { return registered; }, dbus::Change::Invalidates)
      .property("ProtocolVersion", [] { return std::int32_t{0}; })
      .signal("StatusNotifierItemRegistered", "s")
      .signal("StatusNotifierHostRegistered", "");
  auto object = dbus::ExportedObject::add(*bus_, "/StatusNotifierWatcher", std::move(watcher));
  if (!object) return;
  object_ = std::move(*object);
  // The sender is left open because items' bus names aren't known beforehand; a signal from any of
  // them at this path counts.
  if (auto slot = dbus::RemoteInterface(*bus_, "", kItemPath, kItem)
                      .listenFromAnyone("NewIcon", [this](dbus::Message&) { ++newIcons; }))
    newIconMatch_ = std::move(*slot);
  // Requested only after the object is exported, so an item that sees the name appear finds
  // something to register with.
  bus_->requestName(kWatcher);
  // Only the daemon answers this one, so waiting for it here is safe; it
  // answers after the request above.
  named_ = bus_->nameHasOwner(kWatcher);
}

// Members go in reverse order of declaration: the signal match and the exported object before the
// bus they were made on.
TrayWatcher::~TrayWatcher() = default;

// Unwraps the variant that Get returns and hands its value to done. On an error done isn't called,
// so the field the caller has reset stays empty.
template <typename T, typename F>
void TrayWatcher::getItemProperty(const std::string& service, const char* property, F done) {
  (void)dbus::RemoteInterface(*bus_, service, kItemPath, "org.freedesktop.DBus.Properties")
      .call<dbus::InVariant<T>>("Get", [done = std::move(done)](Expected<dbus::InVariant<T>> value) mutable {
        if (value) done(std::move(value->value));
      }, kItem, property);
}

void TrayWatcher::readIcon(const std::string& service) {
  icon.reset();
  getItemProperty<Pixmaps>(service, "IconPixmap", [this](Pixmaps read) {
    std::vector<TrayPixmap> pixmaps;
    for (auto& [width, height, argb] : read) pixmaps.push_back(TrayPixmap{width, height, std::move(argb)});
    // An item with no pixmaps gives an empty list here, which differs from no answer yet.
    icon = std::move(pixmaps);
  });
}

// The handler doesn't look at the reply, so an error answer raises the count too.
void TrayWatcher::call(const std::string& service, const char* method, int x, int y) {
  (void)dbus::RemoteInterface(*bus_, service, kItemPath, kItem)
      .callForReply(method, [this](dbus::Message&) { ++replies; }, std::int32_t{x}, std::int32_t{y});
}

void TrayWatcher::readMenu(const std::string& service) {
  menu.reset();
  // Kept because the second request is sent from a later callback, when the service argument may
  // be gone.
  menuService_ = service;
  // Two round trips: the item gives its menu's path, then GetLayout asks for the tree from root 0,
  // at unlimited depth (-1), with no property filter.
  getItemProperty<dbus::ObjectPath>(service, "Menu", [this](dbus::ObjectPath path) {
    menuPath_ = path.value;
    (void)dbus::RemoteInterface(*bus_, menuService_, menuPath_, kMenu)
        .callForReply("GetLayout", [this](dbus::Message& reply) { layoutCame(reply); }, std::int32_t{0},
                      std::int32_t{-1}, std::vector<std::string>{});
  });
}

void TrayWatcher::layoutCame(dbus::Message& reply) {
  if (reply.isError()) return;
  MenuLayout layout;
  layout.path = menuPath_;
  // The revision comes first in the reply; readEntry then continues from the same read position.
  // The layout is built locally, so a malformed reply leaves menu empty.
  if (!reply.read(layout.revision)) return;
  if (readEntry(reply.get(), 0, layout.entries) < 0) return;
  menu = std::move(layout);
}

void TrayWatcher::menuEvent(const std::string& service, int id, const char* event) {
  (void)dbus::RemoteInterface(*bus_, service, menuPath_, kMenu)
      .callForReply("Event", [this](dbus::Message& reply) {
        // A reply raises just one of the two, so a wait that may meet an error has to watch both.
        if (auto e = reply.error())
          menuErrors.push_back(e->name);
        else
          ++menuReplies;
      }, std::int32_t{id}, event, dbus::InVariant<std::int32_t>{0}, std::uint32_t{0});
}

void TrayWatcher::aboutToShow(const std::string& service, int id) {
  // Emptied first so that an answer of false can be told from no answer.
  needsUpdate.reset();
  (void)dbus::RemoteInterface(*bus_, service, menuPath_, kMenu).call<bool>("AboutToShow", [this](Expected<bool> b) {
    if (b) needsUpdate = *b;
  }, std::int32_t{id});
}

// Two independent requests, so one field can be filled while the other is still empty; wait for
// both.
void TrayWatcher::readText(const std::string& service) {
  title.reset();
  toolTip.reset();
  getItemProperty<std::string>(service, "Title", [this](std::string text) { title = std::move(text); });
  getItemProperty<ToolTip>(service, "ToolTip", [this](ToolTip tip) {
    toolTip = std::make_pair(std::move(std::get<2>(tip)), std::move(std::get<3>(tip)));
  });
}

}  // namespace gp::x11test
