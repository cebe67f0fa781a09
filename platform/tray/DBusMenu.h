#pragma once
// A status item's menu on the session bus, by the com.canonical.dbusmenu
// protocol that tray hosts read to draw the item's right-click menu
// themselves. The menu comes from its owner each time a host lays it out or
// is about to show it, so it is always the one the app shows; a host is told
// of a new layout only when what it would show differs, and nothing a host
// asks makes us signal again, so host and item never ping-pong. A host's
// click runs the entry's action from the main loop, after the reply went.
#include <functional>
#include <memory>
#include <string>

#include "platform/dbus/ExportedObject.h"
#include "platform/dbus/SessionBus.h"
#include "platform/foundation/WeakPtr.h"
#include "platform/tray/TrayMenu.h"

namespace gp {
class MainLoop;
class Menu;
}  // namespace gp

namespace gp::tray {

class DBusMenu {
 public:
  using Source = std::function<std::shared_ptr<Menu>()>;

  DBusMenu(dbus::SessionBus& bus, MainLoop& loop, std::string path, Source source);
  ~DBusMenu();
  DBusMenu(const DBusMenu&) = delete;
  DBusMenu& operator=(const DBusMenu&) = delete;

  const std::string& path() const { return path_; }
  // Reads the menu again; hosts hear LayoutUpdated when it differs.
  void refresh();
  unsigned revision() const { return revision_; }
  // How many calls hosts made on the menu (for the log and tests).
  long calls() const { return calls_; }
  // Told when a host opens the menu (AboutToShow or "opened" on the root):
  // the pointer is on the item then, as the user just clicked it.
  void setOnOpening(std::function<void()> opening) { opening_ = std::move(opening); }

 private:
  dbus::Interface interface();
  void getLayout(dbus::MethodCall& call);
  void getGroupProperties(dbus::MethodCall& call);
  void getProperty(dbus::MethodCall& call);
  void event(dbus::MethodCall& call);
  void eventGroup(dbus::MethodCall& call);
  void aboutToShow(dbus::MethodCall& call);
  void aboutToShowGroup(dbus::MethodCall& call);
  // The entry `id`, or none with the call failed.
  const TrayMenuEntry* entryFor(dbus::MethodCall& call, int id);

  // Rebuilds from the source; true when the layout a host shows changed.
  bool reload();
  // An entry a host clicked, run after the reply went out.
  void clicked(int id);
  // The root is opening, told from the main loop after the reply went out.
  void opening();

  dbus::SessionBus& bus_;
  MainLoop& loop_;
  std::string path_;
  Source source_;
  std::function<void()> opening_;
  std::shared_ptr<TrayMenu> menu_;
  unsigned revision_ = 1;
  long calls_ = 0;
  std::unique_ptr<dbus::ExportedObject> object_;
  WeakPtrFactory<DBusMenu> weak_{this};
};

}  // namespace gp::tray
