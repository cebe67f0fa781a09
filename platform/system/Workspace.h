#pragma once
// The running applications and the one in front: which ones run, activating
// one, opening a URL or a folder, and the notifications that the front
// application or the visible Space changed. Safe to call from any thread;
// notifications are delivered on the main loop.
#include <sys/types.h>

#include <cerrno>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Expected.h"
#include "platform/system/Subscription.h"

namespace gp {

struct RunningApplication {
  pid_t pid = 0;
  std::string desktopId;  // empty for a process that has none
  std::string name;              // the name shown to the user
  std::string executablePath;
  bool hidden = false;
  bool active = false;  // frontmost when the record was taken

  bool operator==(const RunningApplication&) const = default;
};

// The window with the keyboard focus.
struct ActiveWindow {
  std::uint32_t number = 0;  // as the window list numbers it; 0 where the desktop names only its owner
  pid_t ownerPid = 0;

  bool operator==(const ActiveWindow&) const = default;
};

// Flags of activate(), with the window server's values.
enum ActivationOption : std::uint32_t {
  ActivateAllWindows = 1u << 0,         // bring every window forward, not only the front one
  ActivateIgnoringOtherApps = 1u << 1,  // take the front even from the active application
};

struct WorkspaceNotification {
  enum class Kind {
    DidActivateApplication,  // `application` is the new front application
    ActiveSpaceDidChange,    // no application
    DidLaunchApplication,
    DidTerminateApplication,
  };
  Kind kind = Kind::DidActivateApplication;
  std::optional<RunningApplication> application;
};

class Workspace {
 public:
  using Observer = std::function<void(const WorkspaceNotification&)>;

  virtual ~Workspace() = default;

  // In launch order.
  virtual std::vector<RunningApplication> runningApplications() const = 0;
  virtual std::optional<RunningApplication> application(pid_t pid) const = 0;
  virtual std::optional<RunningApplication> frontmostApplication() const = 0;

  // Fails when no such application runs.
  virtual Expected<void> activate(pid_t pid, std::uint32_t options) = 0;
  // Brings one window (of any application) to the front with its
  // application. Fails when there is no such window, or where the window
  // server raises no single windows.
  virtual Expected<void> raiseWindow(std::uint32_t window) {
    return makeError("raising window " + std::to_string(window) + " is not supported here", ENOSYS);
  }
  // The window that has the keyboard focus now; none where no window has
  // it or the desktop does not say. raiseWindow gives the focus back to it.
  virtual std::optional<ActiveWindow> activeWindow() const { return std::nullopt; }
  // Opens a URL ("scheme:…") with the application registered for it.
  virtual Expected<void> openURL(const std::string& url) = 0;
  // Opens a file, folder or URL with the application of that desktop
  // id, launching it when it does not run; it comes to the front.
  virtual Expected<void> open(const std::string& target, const std::string& desktopId) = 0;

  // Calls `fn` on the main loop for every notification of `kind` until the
  // subscription ends.
  [[nodiscard]] virtual Subscription observe(WorkspaceNotification::Kind kind, Observer fn) = 0;

  // The running applications with that desktop id, in launch order.
  std::vector<RunningApplication> runningApplications(const std::string& desktopId) const {
    std::vector<RunningApplication> out;
    for (auto& app : runningApplications()) {
      if (!desktopId.empty() && app.desktopId == desktopId) {
        out.push_back(std::move(app));
      }
    }
    return out;
  }
  // Activates the first running application with that desktop id.
  Expected<void> activate(const std::string& desktopId, std::uint32_t options) {
    auto apps = runningApplications(desktopId);
    if (apps.empty())
      return makeError("no running application with desktop id " + desktopId);
    return activate(apps.front().pid, options);
  }
};

}  // namespace gp
