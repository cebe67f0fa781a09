#pragma once
// The services over one compositor-side script's reports: its window list,
// Spaces and workspace share one state, and each report that arrives (on the
// main loop, from a sender the backend has checked) goes through take().
// A report that does not parse is refused whole and said in the log, at most
// once a minute.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/wayland/reported/ReportedSpaces.h"
#include "platform/wayland/reported/ReportedWindowList.h"
#include "platform/wayland/reported/ReportedWorkspace.h"

namespace gp {
class MainLoop;
class SystemLog;
}  // namespace gp

namespace gp::wayland {

class ReportedDesktopFeed {
 public:
  struct Parts {
    std::shared_ptr<DesktopCommands> commands;
    std::shared_ptr<Workspace> opener;           // may be empty
    std::function<std::string(pid_t)> identify;  // may be empty
    SystemLog* log = nullptr;
    std::string source;  // who reports, for the log ("the KWin script")
  };
  explicit ReportedDesktopFeed(Parts parts);
  // A backend's feed: its commands carried to the main loop (PostedCommands)
  // to `backend` while it exists.
  static std::unique_ptr<ReportedDesktopFeed> forBackend(MainLoop& loop, std::weak_ptr<DesktopCommands> backend,
                                                         std::shared_ptr<Workspace> opener,
                                                         std::function<std::string(pid_t)> identify, SystemLog* log,
                                                         std::string source);

  // Main thread. Returns whether the report was taken.
  bool take(std::string_view json, double now);

  const std::shared_ptr<ReportedDesktopState>& state() const { return state_; }
  std::shared_ptr<WindowList> windowList() const { return windowList_; }
  std::shared_ptr<Spaces> spaces() const { return spaces_; }
  std::shared_ptr<Workspace> workspace() const { return workspace_; }

  static constexpr double kRefusalLogSeconds = 60;

 private:
  SystemLog* log_;
  std::string source_;
  std::shared_ptr<ReportedDesktopState> state_ = std::make_shared<ReportedDesktopState>();
  std::shared_ptr<ReportedWindowList> windowList_;
  std::shared_ptr<ReportedSpaces> spaces_;
  std::shared_ptr<ReportedWorkspace> workspace_;
  std::optional<double> lastRefusalLine_;
};

}  // namespace gp::wayland
