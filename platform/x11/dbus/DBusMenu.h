#pragma once
// A status item's menu on the session bus, by the com.canonical.dbusmenu
// protocol that tray hosts read to draw the item's right-click menu
// themselves. The menu comes from its owner each time a host lays it out or
// is about to show it, so it is always the one the app shows; a host is told
// of a new layout only when what it would show differs, and nothing a host
// asks makes us signal again, so host and item never ping-pong. A host's
// click runs the entry's action from the main loop, after the reply went.
// Private to this floor.
#include <functional>
#include <memory>
#include <string>

#include "platform/dbus/SessionBus.h"
#include "platform/x11/TrayMenu.h"

namespace gp {
class MainLoop;
class Menu;
}  // namespace gp

namespace gp::dbus {

class DBusMenu {
 public:
  using Source = std::function<std::shared_ptr<Menu>()>;

  DBusMenu(SessionBus& bus, MainLoop& loop, std::string path, Source source);
  ~DBusMenu();
  DBusMenu(const DBusMenu&) = delete;
  DBusMenu& operator=(const DBusMenu&) = delete;

  const std::string& path() const { return path_; }
  // Reads the menu again; hosts hear LayoutUpdated when it differs.
  void refresh();
  unsigned revision() const { return revision_; }
  // How many calls hosts made on the menu (for the log and tests).
  long calls() const { return calls_; }

 private:
  static const sd_bus_vtable* table();
  static int onGetLayout(sd_bus_message* m, void* self, sd_bus_error* error);
  static int onGetGroupProperties(sd_bus_message* m, void* self, sd_bus_error* error);
  static int onGetProperty(sd_bus_message* m, void* self, sd_bus_error* error);
  static int onEvent(sd_bus_message* m, void* self, sd_bus_error* error);
  static int onEventGroup(sd_bus_message* m, void* self, sd_bus_error* error);
  static int onAboutToShow(sd_bus_message* m, void* self, sd_bus_error* error);
  static int onAboutToShowGroup(sd_bus_message* m, void* self, sd_bus_error* error);
  static int getProperty(sd_bus* bus, const char* path, const char* interface, const char* property,
                         sd_bus_message* reply, void* self, sd_bus_error*);

  // Rebuilds from the source; true when the layout a host shows changed.
  bool reload();
  // An entry a host clicked, run after the reply went out.
  void clicked(int id);

  SessionBus& bus_;
  MainLoop& loop_;
  std::string path_;
  Source source_;
  std::shared_ptr<TrayMenu> menu_;
  unsigned revision_ = 1;
  long calls_ = 0;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  Slot object_;
};

}  // namespace gp::dbus
