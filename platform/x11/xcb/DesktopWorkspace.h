#pragma once
// The workspace of an X display: the running applications are the
// processes that own client windows (in launch order), the front one owns
// the manager's active window; activating one asks the manager for its front
// window (as a pager, source indication 2), switching to its desktop first.
// Notifications come from the root window's property changes: the active
// window, the current desktop and the client list. Queries on any thread;
// observers on the main loop. Private to this floor.
#include <atomic>
#include <sys/types.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/ChildReaper.h"
#include "platform/foundation/WeakPtr.h"
#include "platform/system/Workspace.h"
#include "platform/x11/xcb/SystemDisplay.h"
#include "platform/x11/xcb/SystemEvents.h"

namespace gp::x11 {

struct WorkspaceHooks {
  // The desktop id of a process ("" for none).
  std::function<std::string(pid_t)> identify;
  // The program (and its first arguments) that opens files for a desktop
  // id; none when unknown.
  std::function<std::optional<std::vector<std::string>>(const std::string&)> launcher;
};

// The applications owning windows of `frontToBack`, in launch order by the
// start times given (then by pid); `active` is the front application's pid.
std::vector<RunningApplication> applicationsFrom(const std::vector<X11WindowRecord>& frontToBack,
                                                 std::optional<pid_t> active,
                                                 const std::function<double(pid_t)>& startTime);

class DesktopWorkspace final : public Workspace {
 public:
  DesktopWorkspace(std::shared_ptr<SystemDisplay> display, std::shared_ptr<SystemEvents> events,
                   WorkspaceHooks hooks);
  ~DesktopWorkspace() override;

  std::vector<RunningApplication> runningApplications() const override;
  std::optional<RunningApplication> application(pid_t pid) const override;
  std::optional<RunningApplication> frontmostApplication() const override;
  Expected<void> activate(pid_t pid, std::uint32_t options) override;
  Expected<void> raiseWindow(std::uint32_t window) override;
  std::optional<ActiveWindow> activeWindow() const override;
  Expected<void> openURL(const std::string& url) override;
  Expected<void> open(const std::string& target, const std::string& desktopId) override;
  Subscription observe(WorkspaceNotification::Kind kind, Observer fn) override;

  using Workspace::activate;
  using Workspace::runningApplications;

 private:
  struct Watch;
  void rootChanged(const xcb_generic_event_t& e);
  void notify(WorkspaceNotification::Kind kind, const std::optional<RunningApplication>& app);
  // The application of this process, `active` the front application's pid.
  std::optional<RunningApplication> applicationOf(pid_t pid, std::optional<pid_t> active) const;
  // Switches to the window's desktop when it is not shown, then activates it.
  void bringForward(const X11WindowRecord& window);
  Expected<void> launch(std::vector<std::string> argv);

  std::shared_ptr<SystemDisplay> display_;
  std::shared_ptr<SystemEvents> events_;
  WorkspaceHooks hooks_;
  std::unique_ptr<Watch> watch_;
  ChildReaper reaper_;
  // Made once on the main thread, at construction: a launch on another thread
  // only copies it into the work it posts, and a subscription that outlives
  // the workspace finds it dead; both look at it on the main thread.
  WeakPtr<DesktopWorkspace> self_;
  // The manager's last active window that was not none.
  mutable std::atomic<std::uint32_t> lastActive_{0};
  Subscription listener_;  // the root's changes reach the members above: it ends before them
  WeakPtrFactory<DesktopWorkspace> weak_{this};  // last: dies before the members its callbacks use
};

}  // namespace gp::x11
