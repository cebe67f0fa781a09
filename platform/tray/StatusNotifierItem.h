#pragma once
// Our item in the desktop's tray, by the StatusNotifierItem protocol: an
// object on the session bus with its icon as pixmaps, its title and tooltip,
// and its menu (DBusMenu), registered with the tray's watcher whenever one is
// on the bus. Clicks on the icon come back as Activate (left),
// SecondaryActivate (middle) and ContextMenu (right, for hosts that leave
// the menu to the item) at a screen point (root pixels). Tells its owner
// whether a tray shows it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/dbus/ExportedObject.h"
#include "platform/dbus/SessionBus.h"
#include "platform/foundation/WeakPtr.h"
#include "platform/tray/DBusMenu.h"
#include "platform/tray/StatusNotifierWatcher.h"
#include "platform/tray/TrayIcon.h"

namespace gp::tray {

class StatusNotifierItem {
 public:
  struct Callbacks {
    std::function<void(int x, int y)> activate;
    std::function<void(int x, int y)> secondaryActivate;
    std::function<void(int x, int y)> contextMenu;
    // The item's menu, made anew whenever a host reads it.
    DBusMenu::Source menu;
    // A host opens the item's menu (the pointer is on the item then).
    std::function<void()> menuOpening;
    // Whether a tray shows the item: told once it is known (no watcher, or
    // a watcher's answer), then on every change.
    std::function<void(bool)> shown;
  };

  // Exports the item and looks for a watcher; `serial` tells items of one
  // process apart.
  StatusNotifierItem(dbus::SessionBus& bus, MainLoop& loop, std::string id, std::string title, int serial,
                     Callbacks callbacks);
  ~StatusNotifierItem();
  StatusNotifierItem(const StatusNotifierItem&) = delete;
  StatusNotifierItem& operator=(const StatusNotifierItem&) = delete;

  const std::string& serviceName() const { return service_; }
  bool isShown() const { return shown_; }
  // Replaces the icon and tells the tray.
  void setIcon(std::vector<TrayPixmap> pixmaps);
  const std::vector<TrayPixmap>& icon() const { return icon_; }
  // The item's name with what it shows in words, and its tooltip's heading
  // and body; hosts hear of each change.
  void setTitle(std::string title);
  void setToolTip(std::string heading, std::string body);
  DBusMenu& menu() { return *menu_; }

 private:
  dbus::Interface interface();
  void click(dbus::MethodCall& call, std::function<void(int, int)> Callbacks::*which);
  void watcherOwnerChanged(dbus::Message& signal);
  void registerWithWatcher();
  void askHost();
  void setShown(bool shown);
  void emit(const char* signal);

  dbus::SessionBus& bus_;
  StatusNotifierWatcher watcher_;
  std::string id_, title_, service_, tipHeading_, tipBody_;
  Callbacks callbacks_;
  std::vector<TrayPixmap> icon_;
  bool shown_ = false;
  bool known_ = false;  // shown_ holds an answer
  // The answer of only the latest registration and host question counts.
  unsigned registration_ = 0, hostQuestion_ = 0;
  std::unique_ptr<DBusMenu> menu_;
  std::unique_ptr<dbus::ExportedObject> object_;
  dbus::Slot ownerMatch_, hostMatch_, hostGoneMatch_;
  WeakPtrFactory<StatusNotifierItem> weak_{this};
};

}  // namespace gp::tray
