#pragma once
// The running applications as sway sees them: every process with a view
// (native or Xwayland), the focused view's in front. Activation focuses the
// application's view, or one view by its container id (`[con_id=N] focus`),
// which switches to its workspace; a view focused this way is never left
// marked urgent. Opening URLs and files is left to `opener` (the X11
// display's workspace), as sway has no say in it. Any thread; notifications
// come from sway's window and workspace events on the main loop.
#include <sys/types.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/system/Workspace.h"
#include "platform/wayland/sway/SwayIpc.h"
#include "platform/wayland/sway/SwayIpcFrames.h"
#include "platform/wayland/sway/SwayTree.h"

namespace gp::sway {

class SwayWorkspace final : public Workspace {
 public:
  // `identify` gives a process's desktop id ("" for none).
  SwayWorkspace(std::shared_ptr<SwayRequests> ipc, std::function<std::string(pid_t)> identify,
                std::shared_ptr<Workspace> opener);

  std::vector<RunningApplication> runningApplications() const override;
  std::optional<RunningApplication> application(pid_t pid) const override;
  std::optional<RunningApplication> frontmostApplication() const override;
  Expected<void> activate(pid_t pid, std::uint32_t options) override;
  Expected<void> raiseWindow(std::uint32_t window) override;
  std::optional<ActiveWindow> activeWindow() const override;
  Expected<void> openURL(const std::string& url) override;
  Expected<void> open(const std::string& target, const std::string& desktopId) override;
  [[nodiscard]] Subscription observe(WorkspaceNotification::Kind kind, Observer fn) override;

  // sway's window and workspace events; main loop.
  void handleEvent(Event event, const nlohmann::json& body);

 private:
  struct Watcher {
    WorkspaceNotification::Kind kind;
    Observer fn;
    std::atomic<bool> alive{true};
  };
  std::vector<RunningApplication> applicationsIn(const std::vector<SwayWindow>& views) const;
  std::vector<SwayWindow> views() const;
  Expected<void> focus(std::int64_t container);
  void notify(WorkspaceNotification::Kind kind, std::optional<RunningApplication> app);

  std::shared_ptr<SwayRequests> ipc_;
  std::function<std::string(pid_t)> identify_;
  std::shared_ptr<Workspace> opener_;
  struct Watchers {
    std::mutex mutex;
    std::vector<std::shared_ptr<Watcher>> list;
  };
  std::shared_ptr<Watchers> watchers_ = std::make_shared<Watchers>();  // subscriptions may outlive us
  std::set<pid_t> known_;  // processes with a view, for launches and ends (main loop)
};

}  // namespace gp::sway
