// Running applications: launching, quitting, hiding and activation.
#include <algorithm>

#include "platform/simulated/SimulatedDesktop.h"
#include "platform/simulated/SimulatedDesktopState.h"
#include "platform/system/AXNames.h"

namespace gp {

// Whether the application is active is worked out here from frontmost, not stored in App, so a
// record is a snapshot that later activations leave behind. With no frontmost application the
// comparison is false for every pid.
RunningApplication SimulatedDesktop::State::record(const App& app) const {
  return RunningApplication{app.pid,    app.desktopId, app.name, app.executablePath,
                            app.hidden, frontmost == app.pid};
}

// Checks the whole description before storing the application, so a refused launch adds no
// application, window, node or event.
Expected<pid_t> SimulatedDesktop::State::launch(sim::Application desc, Events& out) {
  if (desc.pid < 0) return makeError("pid must be positive");
  // A pid of 0 asks for the next free one. The first such launch gets 501; after an explicit
  // launch as 600, the next gets 601.
  if (desc.pid == 0) {
    while (apps.count(nextPid)) ++nextPid;
    desc.pid = nextPid;
  }
  const pid_t pid = desc.pid;
  const std::string which = "application " + std::to_string(pid);
  if (apps.count(pid)) return makeError(which + ": pid is already running");
  // Written as a negated comparison so that NaN is refused too; the alpha check below does the
  // same.
  if (!(desc.responseDelay >= 0)) return makeError(which + ": response delay must not be negative");
  std::set<std::uint32_t> numbers;
  for (const auto& w : desc.windows) {
    // Number 0 is exempt, so several windows may carry it. Any other number must be new both to
    // the desktop and within this description: two windows that both ask for 7 fail at the second
    // insert.
    if (w.number != 0 && (windows.count(w.number) || !numbers.insert(w.number).second)) {
      return makeError(which + ": window number " + std::to_string(w.number) + " is already used");
    }
    if (w.space && !w.allSpaces && !displayOwningSpace(*w.space)) {
      return makeError(which + ": window on unknown Space " + std::to_string(*w.space));
    }
    if (!(w.alpha >= 0 && w.alpha <= 1)) return makeError(which + ": window alpha must be 0 to 1");
  }

  App app;
  app.pid = pid;
  app.desktopId = std::move(desc.desktopId);
  app.name = std::move(desc.name);
  app.executablePath = std::move(desc.executablePath);
  app.hidden = desc.hidden;
  app.responseDelay = desc.responseDelay;
  app.lazyTree = desc.lazyTree;
  // Must be in the map before the tree is built, because addNode looks the application up when an
  // element is marked as focused.
  apps[pid] = app;
  sim::Element root;
  root.role = ax::ApplicationRole;
  root.title = apps[pid].name;
  root.attributes = std::move(desc.attributes);
  root.children = std::move(desc.elements);
  apps[pid].root = addNode(pid, 0, root);
  launchOrder.push_back(pid);
  // Only moves forward: launching pid 300 while nextPid is 502 leaves it at 502.
  nextPid = std::max(nextPid, pid + 1);
  // Queued ahead of anything addWindow reports, so listeners hear of the application before its
  // windows.
  out.push_back(Event{Event::Kind::ApplicationLaunched, pid, record(apps.at(pid))});
  // Added back to front, each new window going in front, so that the first
  // one given ends up frontmost.
  for (auto it = desc.windows.rbegin(); it != desc.windows.rend(); ++it) {
    auto added = addWindow(pid, std::move(*it), out);
    if (!added) return added.error();  // checked above; cannot happen
  }
  return pid;
}

Expected<void> SimulatedDesktop::State::quit(pid_t pid, Events& out) {
  auto it = apps.find(pid);
  if (it == apps.end()) return makeError("no application with pid " + std::to_string(pid));
  // The numbers are gathered first so that no loop over windows is running while removeWindow is
  // called.
  std::vector<std::uint32_t> owned;
  for (const auto& [number, w] : windows) {
    if (w.owner == pid) owned.push_back(number);
  }
  for (auto number : owned) removeWindow(number, out);
  // Copied while the entry still exists, for the termination event. The pid may still be frontmost
  // here, hence active is cleared by hand.
  auto gone = record(it->second);
  gone.active = false;
  // Has to come before the application is erased: handle needs the entry to recognise the root and
  // report it as the application element.
  removeNode(it->second.root, out);
  apps.erase(pid);
  std::erase(launchOrder, pid);
  // removeNode drops time-outs under real node ids; the application's own is kept under node 0 and
  // goes only here.
  std::erase_if(timeouts, [&](const auto& entry) { return entry.first.first == pid; });
  out.push_back(Event{Event::Kind::ApplicationTerminated, pid, std::move(gone)});
  if (frontmost == pid) {
    frontmost.reset();
    chooseFrontmostAfterLoss(out);
  }
  return {};
}

// A given pid must be running, since apps.at throws otherwise. Clearing the front application, or
// naming the one already there, queues no event.
void SimulatedDesktop::State::setFrontmost(std::optional<pid_t> pid, Events& out) {
  if (frontmost == pid) return;
  frontmost = pid;
  if (pid) out.push_back(Event{Event::Kind::ApplicationActivated, *pid, record(apps.at(*pid))});
}

// The owner of the front ordinary window takes over, as when the front
// application quits or hides.
void SimulatedDesktop::State::chooseFrontmostAfterLoss(Events& out) {
  for (auto number : zOrder) {
    const auto& w = windows.at(number);
    // When hiding, frontmost still names the application that is leaving, so its own windows are
    // passed over. On quit it is already empty and excludes nobody.
    if (w.layer == 0 && isOnScreen(w) && w.owner != frontmost) {
      setFrontmost(w.owner, out);
      return;
    }
  }
  frontmost.reset();
}

Expected<void> SimulatedDesktop::State::activate(pid_t pid, std::uint32_t options, Events& out) {
  auto it = apps.find(pid);
  if (it == apps.end()) return makeError("no application with pid " + std::to_string(pid));
  // Taken before anything changes, as reportFocusChanges compares against it at the end.
  auto before = focusSnapshot();
  it->second.hidden = false;
  std::vector<std::uint32_t> forward;
  if (options & ActivateAllWindows) {
    // Walking zOrder front to back keeps the application's windows in their order among themselves
    // once they are brought forward.
    for (auto number : zOrder) {
      if (windows.at(number).owner == pid) forward.push_back(number);
    }
  } else if (auto focused = focusedWindowOf(pid)) {
    forward.push_back(*focused);
  }
  bringToFront(forward);
  // Logged for each successful call, even if the application is already in front and no activation
  // event follows.
  activations.push_back(Activation{pid, options});
  setFrontmost(pid, out);
  reportFocusChanges(before, out);
  return {};
}

// Showing an application again only clears the flag; it neither activates it nor changes the front
// application.
Expected<void> SimulatedDesktop::State::hide(pid_t pid, bool hidden, Events& out) {
  auto it = apps.find(pid);
  if (it == apps.end()) return makeError("no application with pid " + std::to_string(pid));
  it->second.hidden = hidden;
  if (hidden && frontmost == pid) chooseFrontmostAfterLoss(out);
  return {};
}

Expected<pid_t> SimulatedDesktop::addApplication(sim::Application desc) {
  return change([&](State& s, Events& out) { return s.launch(std::move(desc), out); });
}

Expected<void> SimulatedDesktop::quitApplication(pid_t pid) {
  return change([&](State& s, Events& out) { return s.quit(pid, out); });
}

std::vector<RunningApplication> SimulatedDesktop::applications() const {
  return read([](const State& s) {
    std::vector<RunningApplication> out;
    for (auto pid : s.launchOrder) out.push_back(s.record(s.apps.at(pid)));
    return out;
  });
}

std::optional<RunningApplication> SimulatedDesktop::application(pid_t pid) const {
  return read([&](const State& s) -> std::optional<RunningApplication> {
    auto it = s.apps.find(pid);
    if (it == s.apps.end()) return std::nullopt;
    return s.record(it->second);
  });
}

Expected<void> SimulatedDesktop::setHidden(pid_t pid, bool hidden) {
  return change([&](State& s, Events& out) { return s.hide(pid, hidden, out); });
}

void SimulatedDesktop::addInstalled(sim::InstalledApplication app) {
  // The key is read before the move assignment empties app. A second entry with the same desktop
  // id replaces the first.
  change([&](State& s, Events&) { s.installed[app.desktopId] = std::move(app); });
}

std::optional<pid_t> SimulatedDesktop::frontmost() const {
  return read([](const State& s) { return s.frontmost; });
}

Expected<void> SimulatedDesktop::setFrontmost(std::optional<pid_t> pid) {
  return change([&](State& s, Events& out) -> Expected<void> {
    // Checked here because the State method throws on an unknown pid. Unlike activate, this
    // neither unhides the application, reorders windows nor adds to the activation log.
    if (pid && !s.apps.count(*pid))
      return makeError("no application with pid " + std::to_string(*pid));
    s.setFrontmost(pid, out);
    return {};
  });
}

Expected<void> SimulatedDesktop::activate(pid_t pid, std::uint32_t options) {
  return change([&](State& s, Events& out) { return s.activate(pid, options, out); });
}

std::vector<SimulatedDesktop::Activation> SimulatedDesktop::activations() const {
  return read([](const State& s) { return s.activations; });
}

}  // namespace gp
