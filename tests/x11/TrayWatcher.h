#pragma once
// A small tray watcher for the tests: owns org.kde.StatusNotifierWatcher on
// the private bus, records the items that register, says it has a host, and
// reads and clicks an item as a tray would (asynchronously, since the item
// answers from this same thread).
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/MainLoop.h"
#include "platform/x11/TrayIcon.h"
#include "platform/dbus/SessionBus.h"

namespace gp::x11test {

class TrayWatcher {
 public:
  TrayWatcher(MainLoop& loop, const std::string& address);
  ~TrayWatcher();
  bool ok() const { return named_; }

  std::vector<std::string> registered;
  int newIcons = 0;

  // Starts reading the item's IconPixmap; `icon` holds it once it came.
  void readIcon(const std::string& service);
  std::optional<std::vector<TrayPixmap>> icon;
  // Calls Activate or ContextMenu; `replies` counts the answers.
  void call(const std::string& service, const char* method, int x, int y);
  int replies = 0;

 private:
  static int onRegister(sd_bus_message* m, void* self, sd_bus_error*);
  static int onNewIcon(sd_bus_message* m, void* self, sd_bus_error*);
  static int onIcon(sd_bus_message* m, void* self, sd_bus_error*);
  static int onReply(sd_bus_message* m, void* self, sd_bus_error*);
  static int getProperty(sd_bus*, const char*, const char*, const char* property, sd_bus_message* reply,
                         void* self, sd_bus_error*);
  static const sd_bus_vtable* vtable();

  std::unique_ptr<dbus::SessionBus> bus_;
  bool named_ = false;
  dbus::Slot object_, match_, iconCall_, call_;
};

}  // namespace gp::x11test
