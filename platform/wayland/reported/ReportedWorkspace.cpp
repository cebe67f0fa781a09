/*
 * Works out applications, focus and change notifications from snapshots of the reported desktop,
 * and keeps no application list of its own. Queries take a fresh snapshot and group its windows by
 * process; changed() groups two given desktops the same way and turns the differences into
 * notifications. Requests go the other way, as window ids handed to the commands. The observer
 * table has its own mutex, which is let go before an observer runs.
 */
#include "platform/wayland/reported/ReportedWorkspace.h"

#include <algorithm>
#include <cerrno>
#include <set>

namespace gp::wayland {

ReportedWorkspace::ReportedWorkspace(Parts parts) : parts_(std::move(parts)) {}

// One entry for each process with an ordinary window, named after the first such window in the
// report. Windows of processes 900, 300 and 900 give two entries, 300 and then 900, since the map
// sorts by process id.
std::vector<RunningApplication> ReportedWorkspace::applicationsOf(const ReportedDesktop& desktop) const {
  const ReportedWindow* active = desktop.activeWindow();
  std::map<pid_t, RunningApplication> byPid;
  for (const ReportedWindow& w : desktop.windows) {
    if (w.pid <= 0 || !w.normal || byPid.contains(w.pid)) continue;
    RunningApplication app;
    app.pid = w.pid;
    app.name = w.app;
    if (parts_.identify) app.desktopId = parts_.identify(w.pid);
    // Compared by process, not by window: the application is active whichever of its windows has
    // the focus.
    app.active = active && active->pid == w.pid;
    byPid.emplace(w.pid, std::move(app));
  }
  // Process ids grow with launches until they wrap: the nearest to launch
  // order the report gives.
  std::vector<RunningApplication> out;
  for (auto& [pid, app] : byPid) out.push_back(std::move(app));
  return out;
}

std::vector<RunningApplication> ReportedWorkspace::runningApplications() const {
  return applicationsOf(parts_.state->snapshot());
}

std::optional<RunningApplication> ReportedWorkspace::application(pid_t pid) const {
  for (auto& app : runningApplications())
    if (app.pid == pid) return app;
  return std::nullopt;
}

// None as well when the active window belongs to a process without ordinary windows, such as a
// panel's, since that process is not in the list.
std::optional<RunningApplication> ReportedWorkspace::frontmostApplication() const {
  for (auto& app : runningApplications())
    if (app.active) return app;
  return std::nullopt;
}

Expected<void> ReportedWorkspace::activate(pid_t pid, std::uint32_t) {
  const ReportedDesktop desktop = parts_.state->snapshot();
  // Its front window: a shown one before one on another desktop or minimised.
  const ReportedWindow* pick = nullptr;
  for (const ReportedWindow& w : desktop.windows) {
    if (w.pid != pid || !w.normal) continue;
    // The first match stands until a shown one replaces it, and a shown pick is never replaced.
    // With a minimised window, then two shown ones, the second window is picked. The pointer stays
    // good because the snapshot is held in this function.
    if (!pick || (desktop.shown(w) && !desktop.shown(*pick))) pick = &w;
  }
  if (!pick) return makeError("no application with pid " + std::to_string(pid) + " has a window", ESRCH);
  parts_.commands->activateWindow(pick->id);
  return {};
}

std::optional<ActiveWindow> ReportedWorkspace::activeWindow() const {
  const ReportedDesktop desktop = parts_.state->snapshot();
  const ReportedWindow* active = desktop.activeWindow();
  if (!active) return std::nullopt;
  return ActiveWindow{parts_.state->numberOf(active->id), active->pid};
}

Expected<void> ReportedWorkspace::raiseWindow(std::uint32_t window) {
  auto id = parts_.state->idOf(window);
  if (!id) return makeError("no window " + std::to_string(window), ENOENT);
  parts_.commands->activateWindow(*id);
  return {};
}

Expected<void> ReportedWorkspace::openURL(const std::string& url) {
  if (!parts_.opener) return makeError("nothing here opens " + url, ENOSYS);
  return parts_.opener->openURL(url);
}

Expected<void> ReportedWorkspace::open(const std::string& target, const std::string& desktopId) {
  if (!parts_.opener) return makeError("nothing here opens " + target, ENOSYS);
  return parts_.opener->open(target, desktopId);
}

Subscription ReportedWorkspace::observe(WorkspaceNotification::Kind kind, Observer fn) {
  std::lock_guard lock(observers_->mutex);
  const int id = observers_->next++;
  observers_->byId.emplace(id, std::make_pair(kind, std::move(fn)));
  // The subscription holds the table weakly, so it may outlive the workspace; ending it then does
  // nothing.
  return Subscription([observers = std::weak_ptr<Observers>(observers_), id] {
    if (auto o = observers.lock()) {
      std::lock_guard inner(o->mutex);
      o->byId.erase(id);
    }
  });
}

void ReportedWorkspace::notify(WorkspaceNotification::Kind kind, const std::optional<RunningApplication>& app) {
  // Copied under the lock and called without it, so an observer may subscribe or unsubscribe from
  // inside its call without a deadlock. One added during the round is not in the copy and first
  // hears the next notification.
  std::vector<std::pair<int, Observer>> targets;
  {
    std::lock_guard lock(observers_->mutex);
    for (auto& [id, entry] : observers_->byId)
      if (entry.first == kind) targets.emplace_back(id, entry.second);
  }
  const WorkspaceNotification note{kind, app};
  for (auto& [id, fn] : targets) {
    // An observer may end another's subscription; an ended one hears nothing more.
    {
      std::lock_guard lock(observers_->mutex);
      if (!observers_->byId.contains(id)) continue;
    }
    fn(note);
  }
}

void ReportedWorkspace::changed(const ReportedDesktop& before, const ReportedDesktop& after) {
  const auto old = applicationsOf(before);
  const auto now = applicationsOf(after);
  auto has = [](const std::vector<RunningApplication>& apps, pid_t pid) {
    return std::any_of(apps.begin(), apps.end(), [pid](const RunningApplication& a) { return a.pid == pid; });
  };
  for (const auto& app : now)
    if (!has(old, app.pid)) notify(WorkspaceNotification::Kind::DidLaunchApplication, app);
  for (const auto& app : old)
    if (!has(now, app.pid)) notify(WorkspaceNotification::Kind::DidTerminateApplication, app);
  if (before.current != after.current) notify(WorkspaceNotification::Kind::ActiveSpaceDidChange, std::nullopt);
  const ReportedWindow* was = before.activeWindow();
  const ReportedWindow* is = after.activeWindow();
  const pid_t wasPid = was ? was->pid : 0;
  const pid_t isPid = is ? is->pid : 0;
  // Moving between two windows of one process tells nothing, and neither does losing the active
  // window. If 300 is active, then no window, then 300 again, the return is told as an activation,
  // because the process before it counts as 0.
  if (isPid != 0 && isPid != wasPid) {
    for (const auto& app : now)
      if (app.pid == isPid) notify(WorkspaceNotification::Kind::DidActivateApplication, app);
  }
}

}  // namespace gp::wayland
