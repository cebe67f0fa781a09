/*
 * Derives applications from sway's views by grouping them by process id, and steers sway with
 * commands on container ids. Each query reads the views anew through currentViews; what is
 * remembered between calls is known_, which the constructor seeds and handleEvent compares with
 * the present processes whenever a window opens or closes. The differences become launch and end
 * notifications, which notify hands to the watchers that observe registered.
 */
#include "platform/wayland/sway/SwayWorkspace.h"

#include <algorithm>
#include <cerrno>

namespace gp::sway {

SwayWorkspace::SwayWorkspace(std::shared_ptr<SwayRequests> ipc, std::function<std::string(pid_t)> identify,
                             std::shared_ptr<Workspace> opener)
    : ipc_(std::move(ipc)), identify_(std::move(identify)), opener_(std::move(opener)) {
  // Processes that already have views count as known, so the first "new" or "close" event does not
  // announce them as launches.
  for (const SwayWindow& view : views())
    if (view.pid > 0) known_.insert(view.pid);
}

std::vector<SwayWindow> SwayWorkspace::views() const {
  auto views = currentViews(*ipc_);
  return views ? std::move(*views) : std::vector<SwayWindow>{};
}

// Folds the views into one entry per process. The first view met, the frontmost, gives the name,
// and identify_ runs once per process, however many views it has.
std::vector<RunningApplication> SwayWorkspace::applicationsIn(const std::vector<SwayWindow>& views) const {
  std::vector<RunningApplication> out;
  for (const SwayWindow& view : views) {
    if (view.pid <= 0) continue;
    auto known = std::find_if(out.begin(), out.end(), [&](const RunningApplication& a) { return a.pid == view.pid; });
    if (known != out.end()) {
      // Any focused view makes its process active: if process 40 has two views and only the second
      // is focused, the entry starts inactive and turns active here.
      known->active = known->active || view.focused;
      continue;
    }
    RunningApplication app;
    app.pid = view.pid;
    app.desktopId = identify_ ? identify_(view.pid) : std::string();
    app.name = view.appId;
    app.active = view.focused;
    out.push_back(std::move(app));
  }
  // Launch order: the older process first.
  std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.pid < b.pid; });
  return out;
}

std::vector<RunningApplication> SwayWorkspace::runningApplications() const { return applicationsIn(views()); }

std::optional<RunningApplication> SwayWorkspace::application(pid_t pid) const {
  for (auto& app : runningApplications())
    if (app.pid == pid) return app;
  return std::nullopt;
}

// Goes by the active flag, not by position: applicationsIn sorts by pid, so the first entry need
// not be the front one.
std::optional<RunningApplication> SwayWorkspace::frontmostApplication() const {
  for (auto& app : runningApplications())
    if (app.active) return app;
  return std::nullopt;
}

Expected<void> SwayWorkspace::focus(std::int64_t container) {
  // Focusing by command is the user's own choice, so sway neither asks for
  // attention nor leaves the view urgent; a view that was urgent already is
  // cleared too.
  const std::string target = "[con_id=" + std::to_string(container) + "] ";
  // Only the focus decides the outcome; once it succeeds, the result of clearing the urgent mark
  // is ignored.
  if (auto focused = ipc_->command(target + "focus"); !focused) return focused;
  (void)ipc_->command(target + "urgent disable");
  return {};
}

// Relies on views() being front to back, so it must not go through the pid-sorted application
// list. The options are ignored.
Expected<void> SwayWorkspace::activate(pid_t pid, std::uint32_t) {
  // The application's front view: the first in focus order.
  for (const SwayWindow& view : views())
    if (view.pid == pid) return focus(view.id);
  return makeError("no window of process " + std::to_string(pid), ESRCH);
}

std::optional<ActiveWindow> SwayWorkspace::activeWindow() const {
  for (const SwayWindow& view : views())
    if (view.focused) return ActiveWindow{static_cast<std::uint32_t>(view.id), view.pid > 0 ? view.pid : 0};
  return std::nullopt;
}

Expected<void> SwayWorkspace::raiseWindow(std::uint32_t window) {
  // Callers hold the 32-bit number, so ids are narrowed to compare, but the command gets the
  // view's full 64-bit id.
  for (const SwayWindow& view : views())
    if (static_cast<std::uint32_t>(view.id) == window) return focus(view.id);
  return makeError("no window " + std::to_string(window), ENOENT);
}

Expected<void> SwayWorkspace::openURL(const std::string& url) {
  if (!opener_) return makeError("nothing here opens URLs", ENOSYS);
  return opener_->openURL(url);
}

Expected<void> SwayWorkspace::open(const std::string& target, const std::string& desktopId) {
  if (!opener_) return makeError("nothing here opens files", ENOSYS);
  return opener_->open(target, desktopId);
}

Subscription SwayWorkspace::observe(WorkspaceNotification::Kind kind, Observer fn) {
  auto watcher = std::make_shared<Watcher>();
  watcher->kind = kind;
  watcher->fn = std::move(fn);
  {
    std::lock_guard lock(watchers_->mutex);
    watchers_->list.push_back(watcher);
  }
  return Subscription([weak = std::weak_ptr<Watchers>(watchers_), watcher] {
    // Cleared before the removal because notify may be walking a copy of the list that still holds
    // this watcher; the flag keeps it from being called later in that round.
    watcher->alive = false;
    if (auto watchers = weak.lock()) {
      std::lock_guard lock(watchers->mutex);
      std::erase(watchers->list, watcher);
    }
  });
}

void SwayWorkspace::notify(WorkspaceNotification::Kind kind, std::optional<RunningApplication> app) {
  std::vector<std::shared_ptr<Watcher>> now;
  {
    std::lock_guard lock(watchers_->mutex);
    // Observers run on a copy, outside the lock, so one may subscribe or unsubscribe from its
    // callback without deadlocking on the mutex.
    now = watchers_->list;
  }
  const WorkspaceNotification note{kind, std::move(app)};
  for (const auto& w : now)
    if (w->kind == kind && w->alive) w->fn(note);
}

void SwayWorkspace::handleEvent(Event event, const nlohmann::json& body) {
  if (!body.is_object()) return;
  const std::string change = body.value("change", std::string());
  if (event == Event::Workspace) {
    if (change == "focus") notify(WorkspaceNotification::Kind::ActiveSpaceDidChange, std::nullopt);
    return;
  }
  if (event != Event::Window) return;
  using Kind = WorkspaceNotification::Kind;
  if (change == "focus") {
    auto container = body.find("container");
    if (container == body.end() || !container->is_object()) return;
    const pid_t pid = container->value("pid", 0);
    // The application is looked up afresh, so the notification carries none if the process no
    // longer has a view.
    if (pid > 0) notify(Kind::DidActivateApplication, application(pid));
    return;
  }
  if (change != "new" && change != "close") return;
  // Launches and ends by the processes that have views.
  std::set<pid_t> now;
  // Compares processes, not windows: closing one of two windows of a process announces nothing.
  // With 12 and 40 known and 12 and 57 present, 57 is announced as launched, then 40 as ended.
  std::vector<RunningApplication> apps = runningApplications();
  for (const auto& app : apps) now.insert(app.pid);
  for (const auto& app : apps)
    if (!known_.contains(app.pid)) notify(Kind::DidLaunchApplication, app);
  // An ended process has no view left to describe it, so its notification carries only the pid.
  for (pid_t pid : known_)
    if (!now.contains(pid)) notify(Kind::DidTerminateApplication, RunningApplication{.pid = pid});
  known_ = std::move(now);
}

}  // namespace gp::sway
