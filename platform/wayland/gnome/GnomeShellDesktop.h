#pragma once
// The windows and workspaces of GNOME Shell through our Shell extension
// (companions/gnome-shell-extension), which owns org.glimmerpod.ShellWindows
// on the session bus: the whole desktop is read with GetWindows when the
// extension appears and followed through its Changed signal, heard only from
// the name's owner; windows are brought forward with Activate(id) and
// workspaces shown with ShowWorkspace(n). Without the extension the lists
// stay empty and the log says why, as GNOME Shell itself reports the
// extension's state (ShellExtensionState.h), and what to do; it is picked up
// when it is enabled later.
//
// Any program on the bus may take the name while the extension does not hold
// it (the Shell disables extensions while the screen is locked) and keep it
// after. The name's owner is believed only when the bus daemon says its
// connection is GNOME Shell's own process (`shellProcess`, the Wayland
// compositor's, which no other program can be); any other owner is neither
// asked nor heard, and the log says who holds the name. Main thread only,
// apart from the commands (PostedCommands).
#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/dbus/SessionBus.h"
#include "platform/foundation/Expected.h"
#include "platform/foundation/WeakPtr.h"
#include "platform/wayland/gnome/ShellWindowsExtension.h"
#include "platform/wayland/reported/DesktopCommands.h"
#include "platform/wayland/reported/ReportedDesktopFeed.h"

namespace gp {
class MainLoop;
class MediaClock;
class SystemLog;
}  // namespace gp

namespace gp::wayland {

struct GnomeShellDesktopOptions {
  SystemLog* log = nullptr;
  const MediaClock* clock = nullptr;
  std::shared_ptr<Workspace> opener;           // may be empty
  std::function<std::string(pid_t)> identify;  // may be empty
  // GNOME Shell's process, asked each time the name changes hands; empty,
  // or an error, and no owner is believed.
  std::function<Expected<pid_t>()> shellProcess;
};

class GnomeShellDesktop final : public DesktopCommands {
 public:
  static Expected<std::shared_ptr<GnomeShellDesktop>> start(MainLoop& loop, dbus::SessionBus& bus,
                                                            GnomeShellDesktopOptions options);
  ~GnomeShellDesktop() override;
  GnomeShellDesktop(const GnomeShellDesktop&) = delete;
  GnomeShellDesktop& operator=(const GnomeShellDesktop&) = delete;

  void activateWindow(const std::string& id) override;
  // Brings one of our own Xwayland windows (X id) forward with the keyboard
  // (ActivateOwn): the Shell does it for its extension, where it refuses
  // Xwayland's request as focus stealing.
  void activateOwnWindow(std::uint32_t xid);
  void showDesktop(int desktop) override;

  ReportedDesktopFeed& feed() { return *feed_; }
  const std::optional<std::string>& extensionOwner() const { return owner_; }

 private:
  GnomeShellDesktop(dbus::SessionBus& bus, GnomeShellDesktopOptions options);
  Expected<void> listen();
  void ownerIs(const std::string& owner);
  void ownerRunsAs(const std::string& owner, Expected<std::uint32_t> pid);
  void notTheShell(const std::string& why);
  void askShellWhyMissing();
  void readAll();
  void take(const std::string& json);
  void note(const std::string& line) const;
  void changed(dbus::Message& signal);
  void ownerChanged(dbus::Message& signal);

  GnomeShellDesktopOptions options_;
  dbus::SessionBus& bus_;
  ShellWindowsExtension extension_;
  std::unique_ptr<ReportedDesktopFeed> feed_;
  dbus::Slot changedMatch_;
  dbus::Slot ownerMatch_;
  std::optional<std::string> owner_;  // believed: GNOME Shell's own connection
  std::string claimant_;              // the name's owner being checked, or refused
  bool saidMissing_ = false;
  WeakPtrFactory<GnomeShellDesktop> weak_{this};
};

}  // namespace gp::wayland
