#pragma once
// The application's status items on a Linux desktop. Where a tray watcher is
// on the session bus (KDE Plasma, XFCE, Cinnamon, GNOME with an AppIndicator
// extension, waybar …) each item is a StatusNotifierItem there: its icon is
// the item's button as our renderer draws it, updated whenever it changes
// (a picture that steps on by itself at the one size the host shows);
// a left click (Activate) is a left click on the button at that screen
// point, with the button placed there so what opens from it opens beside the
// click; a right click (ContextMenu) likewise. The click's place is the
// pointer's where the display can tell, else the host's point in the units
// that put it on the screen's panel (TrayClickReading); a host opening the
// item's menu notes the pointer the same way, so what the menu opens opens
// at the item. Where no tray shows it, the item is a small undecorated
// window at the top-right of the primary screen's work area, above other
// windows, taking clicks itself, and the log says so. Main thread.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/system/TrayClick.h"
#include "platform/ui/PanelEdge.h"

namespace gp {

class X11Desktop;

namespace dbus {
class SessionBus;
}

struct X11TrayOptions {
  std::shared_ptr<dbus::SessionBus> bus;  // the program's connection; none: no tray item
  std::string noBus = "there is no session bus";  // why there is no connection
  std::string id = "glimmerpod";
  std::string title = "Glimmerpod";
  // Whether the display's pointer shows where a click on the item was: on
  // X11 it is on the item as it is clicked; Xwayland's is stale while it is
  // over another client's surface, so there the host's point is read alone.
  bool pointerAtClicks = true;
  // Where the tray's lines for the user go: whether a tray shows the item
  // or the capsule stands in for it in a window of its own.
  std::function<void(const std::string&)> log;
};

class X11Tray {
 public:
  // The desktop must be attached to its application. Without a session bus
  // the items stay in their windows; problem() says so in the user's words
  // ("no session bus, so no tray icon; …") with the reason.
  static std::unique_ptr<X11Tray> start(X11Desktop& desktop, X11TrayOptions options = {});
  ~X11Tray();
  X11Tray(const X11Tray&) = delete;
  X11Tray& operator=(const X11Tray&) = delete;

  // Where a tray host's click point lies in root pixels, for hosts that give
  // it otherwise (a bar on a Wayland desktop gives it within the bar), and
  // the edge its panel is along where the desktop says (else it is judged
  // from the display's work area).
  void setClickPlace(TrayClickPlace place);
  // Whether a tray shows the items now.
  bool inTray() const;
  const std::optional<std::string>& problem() const;
  // The bus names of our items (for the log and tests).
  std::vector<std::string> serviceNames() const;

 private:
  struct Impl;
  explicit X11Tray(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace gp
