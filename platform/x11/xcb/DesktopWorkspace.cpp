/*
 * Derives applications from the display's window records by grouping them by process, and acts on
 * them by asking the window manager to switch desktops or activate windows. Queries read the
 * display at the time of the call. Notifications work by comparison instead: observe() records a
 * starting state in Watch, and rootChanged() compares later property changes of the root window
 * with it before notify() calls the observers. Files and URLs are opened by child processes that
 * launch() starts and the reaper collects later.
 */
#include "platform/x11/xcb/DesktopWorkspace.h"

#include <algorithm>
#include <cerrno>
#include <set>

#include "platform/foundation/MainLoop.h"
#include "platform/system/ProcessTable.h"

namespace gp::x11 {

// The observers by subscription id, and the last state they were told about. The two flags say
// whether front and running hold a real starting state; until then rootChanged() compares nothing
// with them.
struct DesktopWorkspace::Watch {
  std::map<int, std::pair<WorkspaceNotification::Kind, Observer>> observers;
  int nextId = 1;
  std::optional<pid_t> front;                     // the front application last seen
  bool frontKnown = false;
  std::map<pid_t, RunningApplication> running;    // for launches and ends
  bool runningKnown = false;
};

std::vector<RunningApplication> applicationsFrom(const std::vector<X11WindowRecord>& frontToBack,
                                                 std::optional<pid_t> active,
                                                 const std::function<double(pid_t)>& startTime) {
  // Keyed by pid, so the list below starts in pid order and the stable sort keeps that order for
  // equal start times: pids 30 and 20, both started at 5.0, come out as 20, 30.
  std::map<pid_t, RunningApplication> byPid;
  for (const X11WindowRecord& r : frontToBack) {
    if (r.pid <= 0 || r.overrideRedirect) continue;
    auto [it, fresh] = byPid.try_emplace(r.pid);
    RunningApplication& app = it->second;
    if (fresh) {
      app.pid = r.pid;
      // The first record met is the process's front window, so that window supplies the name.
      app.name = r.ownerName;
      // Starts true and is combined with each window's flag below, so one window that is not
      // hidden is enough to make the application not hidden.
      app.hidden = true;
      app.active = active && *active == r.pid;
    }
    app.hidden = app.hidden && r.hidden;
  }
  std::vector<std::pair<double, RunningApplication>> ordered;
  for (auto& [pid, app] : byPid) ordered.emplace_back(startTime(pid), std::move(app));
  std::stable_sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<RunningApplication> out;
  for (auto& [t, app] : ordered) out.push_back(std::move(app));
  return out;
}

DesktopWorkspace::DesktopWorkspace(std::shared_ptr<SystemDisplay> display, std::shared_ptr<SystemEvents> events,
                                   WorkspaceHooks hooks)
    : display_(std::move(display)), events_(std::move(events)), hooks_(std::move(hooks)),
      watch_(std::make_unique<Watch>()) {
  self_ = weak_.weakPtr();  // the factory is a later member: made only now
  listener_ = events_->addListener([this](const xcb_generic_event_t& e) { rootChanged(e); });
}

// A last collection of ended children, as the timers set by launch() find the workspace dead after
// this.
DesktopWorkspace::~DesktopWorkspace() { reaper_.reapFinished(); }

std::vector<RunningApplication> DesktopWorkspace::runningApplications() const {
  auto records = display_->readWindows();
  auto active = display_->pidOf(display_->activeWindow());
  const ProcessTable& table = display_->processes();
  // A process whose start time cannot be read counts as started at 0 and so sorts ahead of those
  // with a later time.
  auto apps = applicationsFrom(records, active, [&](pid_t pid) { return table.startTime(pid).valueOr(0); });
  for (RunningApplication& app : apps) {
    if (hooks_.identify) app.desktopId = hooks_.identify(app.pid);
    app.executablePath = table.executablePath(app.pid).valueOr({});
  }
  return apps;
}

std::optional<RunningApplication> DesktopWorkspace::application(pid_t pid) const {
  return applicationOf(pid, display_->pidOf(display_->activeWindow()));
}

std::optional<RunningApplication> DesktopWorkspace::applicationOf(pid_t pid, std::optional<pid_t> active) const {
  // As runningApplications() has it, but only this process is looked up: the
  // front application is asked for at every refresh and a caption's look.
  std::vector<X11WindowRecord> mine;
  for (X11WindowRecord& r : display_->readWindows())
    if (r.pid == pid) mine.push_back(std::move(r));
  // The records belong to one pid, so at most one application comes out and its start time has no
  // effect on the order.
  auto apps = applicationsFrom(mine, active, [](pid_t) { return 0.0; });
  if (apps.empty()) return std::nullopt;
  RunningApplication app = std::move(apps.front());
  if (hooks_.identify) app.desktopId = hooks_.identify(app.pid);
  app.executablePath = display_->processes().executablePath(app.pid).valueOr({});
  return app;
}

std::optional<ActiveWindow> DesktopWorkspace::activeWindow() const {
  xcb_window_t window = display_->activeWindow();
  // A click on a panel takes the focus from every window under some
  // managers (openbox): the window that had it last stands for it.
  if (window == XCB_NONE) window = lastActive_.load();
  else lastActive_ = window;
  if (window == XCB_NONE) return std::nullopt;
  // The pid is 0 when the window's process cannot be told; the window is still reported.
  return ActiveWindow{window, display_->pidOf(window).value_or(0)};
}

std::optional<RunningApplication> DesktopWorkspace::frontmostApplication() const {
  auto pid = display_->pidOf(display_->activeWindow());
  // Unlike activeWindow(), this does not fall back on lastActive_: with no active window there is
  // no front application.
  if (!pid) return std::nullopt;
  return applicationOf(*pid, pid);
}

void DesktopWorkspace::bringForward(const X11WindowRecord& window) {
  auto current = display_->currentDesktop();
  // The switch is asked for only when both desktops are known and differ; a window on all desktops
  // is already on the current one.
  if (window.desktop && *window.desktop != kAllDesktops && current && *window.desktop != *current)
    display_->requestDesktop(*window.desktop);
  display_->requestActive(window.id);
}

Expected<void> DesktopWorkspace::activate(pid_t pid, std::uint32_t options) {
  std::vector<X11WindowRecord> mine;
  for (X11WindowRecord& r : display_->readWindows())
    if (r.pid == pid && !r.overrideRedirect) mine.push_back(std::move(r));
  if (mine.empty()) return makeError("no running application with pid " + std::to_string(pid), ESRCH);
  if (options & ActivateAllWindows) {
    // Back to front, so the front window ends in front.
    for (size_t i = mine.size(); i-- > 1;) display_->requestActive(mine[i].id);
  }
  bringForward(mine.front());
  return {};
}

Expected<void> DesktopWorkspace::raiseWindow(std::uint32_t window) {
  for (const X11WindowRecord& r : display_->readWindows()) {
    if (r.id != window || r.overrideRedirect) continue;
    bringForward(r);
    return {};
  }
  return makeError("no window " + std::to_string(window), ESRCH);
}

Expected<void> DesktopWorkspace::launch(std::vector<std::string> argv) {
  // Collects children that ended since the last launch, whether or not their timers have run yet.
  reaper_.reapFinished();
  SpawnOptions options;
  options.input = StdStream::Null;
  options.output = StdStream::Null;
  options.error = StdStream::Null;
  options.newProcessGroup = true;
  auto started = reaper_.spawn(argv, nullptr, options);
  if (!started) return started.error();
  // Opener programs end soon; reap them then.
  for (double later : {2.0, 30.0})
    events_->loop().after(later, [weak = self_] {
      // The workspace may be destroyed within the 30 seconds, so the pointer is tested when the
      // timer runs.
      if (weak) weak->reaper_.reapFinished();
    });
  return {};
}

Expected<void> DesktopWorkspace::openURL(const std::string& url) {
  // "about:blank" passes; "notes.txt" has no colon, ":x" has an empty scheme, and "-a:b" would
  // read as an option.
  size_t colon = url.find(':');
  // A scheme, so it cannot be taken for an option or a file.
  if (colon == std::string::npos || colon == 0 || url.front() == '-' || url.find('\n') != std::string::npos)
    return makeError("not a URL: " + url, EINVAL);
  return launch({"xdg-open", url});
}

Expected<void> DesktopWorkspace::open(const std::string& target, const std::string& desktopId) {
  // The target becomes a program argument, where a leading dash would make it an option.
  if (target.empty() || target.front() == '-') return makeError("cannot open \"" + target + "\"", EINVAL);
  auto program = hooks_.launcher ? hooks_.launcher(desktopId) : std::nullopt;
  if (!program || program->empty()) return makeError("no application known for " + desktopId, ENOENT);
  std::vector<std::string> argv = *program;
  argv.push_back(target);
  return launch(std::move(argv));
}

Subscription DesktopWorkspace::observe(WorkspaceNotification::Kind kind, Observer fn) {
  using Kind = WorkspaceNotification::Kind;
  Watch& w = *watch_;
  // The starting state is taken before the first such observer is added, so it hears of changes
  // from now on and not of the application already in front.
  if (kind == Kind::DidActivateApplication && !w.frontKnown) {
    w.front = display_->pidOf(display_->activeWindow());
    w.frontKnown = true;
  }
  if ((kind == Kind::DidLaunchApplication || kind == Kind::DidTerminateApplication) && !w.runningKnown) {
    // Applications already running are recorded here, so the next client list change does not
    // announce them as launched.
    for (RunningApplication& app : runningApplications()) w.running.emplace(app.pid, std::move(app));
    w.runningKnown = true;
  }
  int id = w.nextId++;
  w.observers.emplace(id, std::make_pair(kind, std::move(fn)));
  return Subscription([weak = self_, id] {
    if (weak) weak->watch_->observers.erase(id);
  });
}

void DesktopWorkspace::notify(WorkspaceNotification::Kind kind, const std::optional<RunningApplication>& app) {
  // The ids are copied first because an observer may subscribe or cancel while it runs, which
  // changes the map. One added during the round is not called in it.
  std::vector<int> ids;
  for (const auto& [id, entry] : watch_->observers)
    if (entry.first == kind) ids.push_back(id);
  for (int id : ids) {
    auto it = watch_->observers.find(id);
    if (it == watch_->observers.end()) continue;  // cancelled by an earlier observer
    // A copy, so an observer that cancels its own subscription does not destroy the function being
    // run.
    Observer fn = it->second.second;
    fn(WorkspaceNotification{kind, app});
  }
}

void DesktopWorkspace::rootChanged(const xcb_generic_event_t& e) {
  // The mask drops the top bit, which marks events sent by another client.
  if ((e.response_type & 0x7F) != XCB_PROPERTY_NOTIFY) return;
  const auto& p = reinterpret_cast<const xcb_property_notify_event_t&>(e);
  xcb_ewmh_connection_t* ewmh = display_->x().ewmh();
  if (p.window != display_->x().root()) return;
  if (p.atom == ewmh->_NET_ACTIVE_WINDOW) {
    // Done before the test for observers, because activeWindow() needs the value even when nobody
    // observes.
    if (xcb_window_t active = display_->activeWindow(); active != XCB_NONE) lastActive_ = active;
  }
  if (watch_->observers.empty()) return;
  using Kind = WorkspaceNotification::Kind;
  if (p.atom == ewmh->_NET_ACTIVE_WINDOW && watch_->frontKnown) {
    auto front = display_->pidOf(display_->activeWindow());
    // Moving between two windows of one process changes the active window but not the front
    // application, so nothing is announced.
    if (front == watch_->front) return;
    watch_->front = front;
    // Having no front application is recorded but not announced; going from pid 40 to none and
    // back to 40 therefore announces 40 again.
    if (front) notify(Kind::DidActivateApplication, application(*front));
  } else if (p.atom == ewmh->_NET_CURRENT_DESKTOP) {
    notify(Kind::ActiveSpaceDidChange, std::nullopt);
  } else if (p.atom == ewmh->_NET_CLIENT_LIST && watch_->runningKnown) {
    std::map<pid_t, RunningApplication> now;
    for (RunningApplication& app : runningApplications()) now.emplace(app.pid, std::move(app));
    std::map<pid_t, RunningApplication> before = std::move(watch_->running);
    // Stored before the observers run, so the next comparison starts from this list whatever they
    // do; the loops below work on local maps.
    watch_->running = now;
    for (auto& [pid, app] : now)
      if (!before.count(pid)) notify(Kind::DidLaunchApplication, app);
    // An ended application has left the new list, so its description comes from the earlier one.
    for (auto& [pid, app] : before)
      if (!now.count(pid)) notify(Kind::DidTerminateApplication, app);
  }
}

}  // namespace gp::x11
