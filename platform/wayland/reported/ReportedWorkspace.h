#pragma once
// The workspace from the reported desktop: the running applications are the
// processes that own ordinary windows (by process id), the front one owns
// the active window; activating one or raising a window asks the compositor's
// script. Opening files and URLs is left to another workspace (the one on
// Xwayland), since it needs no window. Notifications come from the reports:
// the owner calls changed() on the main loop with each new one. Queries on
// any thread; observers on the main loop.
#include <sys/types.h>

#include <functional>
#include <map>
#include <memory>
#include <mutex>

#include "platform/system/Workspace.h"
#include "platform/wayland/reported/DesktopCommands.h"
#include "platform/wayland/reported/ReportedDesktopState.h"

namespace gp::wayland {

class ReportedWorkspace final : public Workspace {
 public:
  struct Parts {
    std::shared_ptr<const ReportedDesktopState> state;
    std::shared_ptr<DesktopCommands> commands;
    std::shared_ptr<Workspace> opener;  // opens URLs and files; may be empty
    std::function<std::string(pid_t)> identify;  // a process's desktop id; may be empty
  };
  explicit ReportedWorkspace(Parts parts);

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

  // Main thread: tells the observers what changed between two reports.
  void changed(const ReportedDesktop& before, const ReportedDesktop& after);

 private:
  std::vector<RunningApplication> applicationsOf(const ReportedDesktop& desktop) const;
  void notify(WorkspaceNotification::Kind kind, const std::optional<RunningApplication>& app);

  Parts parts_;
  struct Observers {
    std::mutex mutex;
    std::map<int, std::pair<WorkspaceNotification::Kind, Observer>> byId;
    int next = 1;
  };
  std::shared_ptr<Observers> observers_ = std::make_shared<Observers>();
};

}  // namespace gp::wayland
