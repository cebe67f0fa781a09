#pragma once
// A small tray watcher for the tests: owns org.kde.StatusNotifierWatcher on
// the private bus, records the items that register, says it has a host, and
// reads and clicks an item as a tray would (asynchronously, since the item
// answers from this same thread).
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/dbus/ExportedObject.h"
#include "platform/dbus/SessionBus.h"
#include "platform/foundation/MainLoop.h"
#include "platform/tray/TrayIcon.h"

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

  // The item's menu as a host reads it: its object path from the item, then
  // its whole layout; `menu` holds it once it came.
  struct MenuEntry {
    int id = 0;
    std::string type, label;
    bool enabled = true, visible = true;
    int depth = 0;
  };
  struct MenuLayout {
    std::string path;
    unsigned revision = 0;
    std::vector<MenuEntry> entries;  // depth first, the root left out
  };
  void readMenu(const std::string& service);
  std::optional<MenuLayout> menu;
  // A host's Event on a menu entry (the path read before); `menuReplies`
  // counts the answers, `menuErrors` the errors by name.
  void menuEvent(const std::string& service, int id, const char* event);
  int menuReplies = 0;
  std::vector<std::string> menuErrors;
  // AboutToShow on an entry; the answer once it came.
  void aboutToShow(const std::string& service, int id);
  std::optional<bool> needsUpdate;
  // Title and ToolTip (heading and body), once read.
  void readText(const std::string& service);
  std::optional<std::string> title;
  std::optional<std::pair<std::string, std::string>> toolTip;

 private:
  // A Get of the item's `property`, its value of type T to `done`.
  template <typename T, typename F>
  void getItemProperty(const std::string& service, const char* property, F done);
  void layoutCame(dbus::Message& reply);

  std::unique_ptr<dbus::SessionBus> bus_;
  bool named_ = false;
  std::unique_ptr<dbus::ExportedObject> object_;
  dbus::Slot newIconMatch_;
  std::string menuService_, menuPath_;
};

}  // namespace gp::x11test
