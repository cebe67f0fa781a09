/*
 * Takes each report through parsing, into the shared state, and on to the workspace and window
 * list. A refused report returns early and leaves the last good state standing.
 */
#include "platform/wayland/reported/ReportedDesktopFeed.h"

#include "platform/foundation/SystemLog.h"
#include "platform/wayland/reported/PostedCommands.h"

namespace gp::wayland {

// state_ is declared before the services, so it exists when they are built over it. The commands
// are copied, not moved, because two services share them.
ReportedDesktopFeed::ReportedDesktopFeed(Parts parts)
    : log_(parts.log),
      source_(std::move(parts.source)),
      windowList_(std::make_shared<ReportedWindowList>(state_)),
      spaces_(std::make_shared<ReportedSpaces>(state_, parts.commands)),
      workspace_(std::make_shared<ReportedWorkspace>(ReportedWorkspace::Parts{
          state_, parts.commands, std::move(parts.opener), std::move(parts.identify)})) {}

std::unique_ptr<ReportedDesktopFeed> ReportedDesktopFeed::forBackend(MainLoop& loop,
                                                                     std::weak_ptr<DesktopCommands> backend,
                                                                     std::shared_ptr<Workspace> opener,
                                                                     std::function<std::string(pid_t)> identify,
                                                                     SystemLog* log, std::string source) {
  return std::make_unique<ReportedDesktopFeed>(Parts{std::make_shared<PostedCommands>(loop, std::move(backend)),
                                                     std::move(opener), std::move(identify), log, std::move(source)});
}

bool ReportedDesktopFeed::take(std::string_view json, double now) {
  auto parsed = parseReportedDesktop(json);
  if (!parsed) {
    // The time moves only when a line is written, so steady refusals still show: at 0, 30 and 60
    // seconds, the first and last are logged.
    if (log_ && (!lastRefusalLine_ || now - *lastRefusalLine_ >= kRefusalLogSeconds)) {
      log_->log("GP desktop:", "a report of " + source_ + " was refused: " + parsed.error().message);
      lastRefusalLine_ = now;
    }
    return false;
  }
  // The state changes before anyone is told, so whoever reads it on being told finds the new
  // report.
  const ReportedDesktop before = state_->replace(*parsed);
  workspace_->changed(before, *parsed);
  if (before != *parsed) windowList_->changed();
  return true;
}

}  // namespace gp::wayland
