#pragma once
// The desktop services of sway and other i3-IPC compositors, for the program
// entry: the window list, workspaces as Spaces, the workspace (running and
// front applications, activation) and hot keys, over the IPC socket that
// SWAYSOCK (or I3SOCK) names: one connection for questions from any thread,
// one on the main loop for events. Made on the main thread; the loop must
// outlive every service handed out.
#include <sys/types.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/foundation/Expected.h"
#include "platform/system/HotKeys.h"
#include "platform/system/Spaces.h"
#include "platform/system/WindowList.h"
#include "platform/system/Workspace.h"
#include "platform/wayland/XkbLayoutKeys.h"
#include "platform/wayland/sway/SwayTrayClick.h"

namespace gp {
class MainLoop;
}

namespace gp::sway {

class SwayEvents;
class SwayHotKeys;
class SwayIpc;
class SwayPlacement;
class SwayWindowList;
class SwayWorkspace;

struct SwayOptions {
  std::string socketPath;
  std::function<std::string(pid_t)> identify;              // a process's desktop id
  std::shared_ptr<Workspace> opener;                        // opens URLs and files
  pid_t pid = 0;                                            // ours
  std::function<std::string()> barConfig;                   // waybar's configuration text; empty for none
};

class SwayDesktopServices {
 public:
  // Fails when nothing answers on the socket.
  static Expected<std::unique_ptr<SwayDesktopServices>> connect(MainLoop& loop, SwayOptions options);
  ~SwayDesktopServices();
  SwayDesktopServices(const SwayDesktopServices&) = delete;
  SwayDesktopServices& operator=(const SwayDesktopServices&) = delete;

  std::shared_ptr<WindowList> windowList() const;
  std::shared_ptr<Spaces> spaces() const { return spaces_; }
  std::shared_ptr<Workspace> workspace() const;
  std::shared_ptr<HotKeys> hotKeys() const;
  // The layout the keyboard types with now, which names the keys of the hot
  // keys; none where sway names none xkb knows (the US names then). Followed
  // through sway's input events; any thread.
  std::shared_ptr<const wayland::XkbLayoutKeys> layoutKeys() const { return std::atomic_load(&layoutKeys_); }
  // Places our Xwayland windows (X id, layout pixels) where we asked, on
  // every workspace when `sticky`.
  void placeX11Window(std::uint32_t xid, int x, int y, bool sticky);
  // Where a tray host's click on our item (Activate's point) lies, in
  // layout pixels, and the bar's edge (SwayTrayClick).
  TrayClick trayClickOnScreen(int x, int y);

 private:
  SwayDesktopServices() = default;
  void handleInputEvent(const nlohmann::json& body);
  std::shared_ptr<SwayIpc> ipc_;
  std::shared_ptr<SwayWindowList> windows_;
  std::shared_ptr<Spaces> spaces_;
  std::shared_ptr<SwayWorkspace> workspace_;
  std::shared_ptr<SwayHotKeys> hotKeys_;
  std::shared_ptr<SwayPlacement> placement_;
  std::shared_ptr<const wayland::XkbLayoutKeys> layoutKeys_;
  std::function<std::string()> barConfig_;
  std::unique_ptr<SwayEvents> events_;
};

}  // namespace gp::sway
