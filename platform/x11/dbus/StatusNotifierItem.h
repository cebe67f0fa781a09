#pragma once
// Our item in the desktop's tray, by the StatusNotifierItem protocol: an
// object on the session bus with its icon as pixmaps, its title and tooltip,
// and its menu (DBusMenu), registered with the tray's watcher whenever one is
// on the bus. Clicks on the icon come back as Activate (left),
// SecondaryActivate (middle) and ContextMenu (right, for hosts that leave
// the menu to the item) at a screen point (root pixels). Tells its owner
// whether a tray shows it. Private to this floor.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/x11/TrayIcon.h"
#include "platform/dbus/SessionBus.h"
#include "platform/x11/dbus/DBusMenu.h"

namespace gp::dbus {

class StatusNotifierItem {
 public:
  struct Callbacks {
    std::function<void(int x, int y)> activate;
    std::function<void(int x, int y)> secondaryActivate;
    std::function<void(int x, int y)> contextMenu;
    // The item's menu, made anew whenever a host reads it.
    DBusMenu::Source menu;
    // A tray shows the item (true) or none does (false).
    std::function<void(bool)> shown;
  };

  // Exports the item and looks for a watcher; `serial` tells items of one
  // process apart.
  StatusNotifierItem(SessionBus& bus, MainLoop& loop, std::string id, std::string title, int serial,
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
  static std::vector<sd_bus_vtable> vtable();
  static int onNameOwnerChanged(sd_bus_message* m, void* self, sd_bus_error*);
  static int onHostRegistered(sd_bus_message* m, void* self, sd_bus_error*);
  static int onWatcherOwner(sd_bus_message* m, void* self, sd_bus_error*);
  static int onRegistered(sd_bus_message* m, void* self, sd_bus_error*);
  static int onHostProperty(sd_bus_message* m, void* self, sd_bus_error*);
  static int onActivate(sd_bus_message* m, void* self, sd_bus_error*);
  static int onSecondaryActivate(sd_bus_message* m, void* self, sd_bus_error*);
  static int onContextMenu(sd_bus_message* m, void* self, sd_bus_error*);
  static int onIgnored(sd_bus_message* m, void* self, sd_bus_error*);
  static int getProperty(sd_bus* bus, const char* path, const char* interface, const char* property,
                         sd_bus_message* reply, void* self, sd_bus_error*);

  int answerClick(sd_bus_message* m, std::function<void(int, int)> Callbacks::*which);
  void registerWithWatcher();
  void askHost();
  void setShown(bool shown);

  SessionBus& bus_;
  std::string id_, title_, service_, tipHeading_, tipBody_;
  Callbacks callbacks_;
  std::vector<TrayPixmap> icon_;
  bool shown_ = false;
  std::vector<sd_bus_vtable> vtable_;  // outlives object_, which points at it
  std::unique_ptr<DBusMenu> menu_;
  Slot object_, nameRequest_, ownerMatch_, hostMatch_, hostGoneMatch_, pending_, hostQuery_;
};

}  // namespace gp::dbus
