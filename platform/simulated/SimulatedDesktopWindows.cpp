// Windows: stacking order, raising, minimising, moving, and the window list.
#include <algorithm>

#include "platform/simulated/SimulatedDesktop.h"
#include "platform/simulated/SimulatedDesktopState.h"
#include "platform/system/AXNames.h"

namespace gp {

using State = SimulatedDesktop::State;

// The checks come before any window or node is made, so a rejected description leaves at most
// nextWindow advanced. Other methods rely on each window having an entry in windows, a place in
// zOrder and a node, and all three are set up here.
Expected<std::uint32_t> State::addWindow(pid_t owner, sim::Window desc, Events& out) {
  auto app = apps.find(owner);
  if (app == apps.end()) return makeError("no application with pid " + std::to_string(owner));
  // A number of 0 asks for an automatic one. The search starts at nextWindow and steps over
  // numbers in use: with nextWindow at 5 and windows 5 and 6 present, the result is 7.
  if (desc.number == 0) {
    while (windows.count(nextWindow)) ++nextWindow;
    desc.number = nextWindow;
  }
  const std::uint32_t number = desc.number;
  if (windows.count(number))
    return makeError("window number " + std::to_string(number) + " is already used");
  // Stated as a negated range so that NaN is rejected too, since its comparisons are false.
  if (!(desc.alpha >= 0 && desc.alpha <= 1)) return makeError("window alpha must be 0 to 1");
  // A requested Space is checked only when it will be used; with allSpaces set it is ignored.
  if (desc.space && !desc.allSpaces && !displayOwningSpace(*desc.space)) {
    return makeError("no Space " + std::to_string(*desc.space));
  }
  auto before = focusSnapshot();

  Win w;
  w.number = number;
  w.owner = owner;
  w.title = std::move(desc.title);
  w.bounds = desc.bounds;
  w.layer = desc.layer;
  w.alpha = desc.alpha;
  w.allSpaces = desc.allSpaces;
  if (!w.allSpaces) {
    const auto* display = displayAt(w.bounds);
    // An explicit Space wins. Otherwise the window joins the current Space of the display at its
    // bounds, or gets 0 when there is no such display.
    w.space = desc.space ? *desc.space : (display ? display->currentSpace : 0);
  }
  w.minimized = desc.minimized;
  w.fullScreen = desc.fullScreen;
  w.orderedIn = desc.orderedIn;
  w.desktopElement = desc.desktopElement;
  w.accessible = desc.accessible;
  w.numberReadable = desc.numberReadable;

  sim::Element element;
  element.tag = std::move(desc.tag);
  element.role = ax::WindowRole;
  element.subrole = std::move(desc.subrole);
  element.identifier = std::move(desc.identifier);
  element.description = std::move(desc.description);
  element.attributes = std::move(desc.attributes);
  element.children = std::move(desc.children);
  w.node = addNode(owner, app->second.root, element);
  // The window holds its node's id and the node holds the window's number, so either can be found
  // from the other.
  nodes.at(w.node).window = number;

  windows[number] = std::move(w);
  // The front of zOrder is the frontmost window, so a new window can take its application's focus
  // at once.
  zOrder.insert(zOrder.begin(), number);
  // Keeps automatic numbers above explicit ones: adding window 40 while nextWindow is 8 makes it
  // 41. For the largest 32-bit number the sum wraps to 0, and max then keeps the old value.
  nextWindow = std::max(nextWindow, number + 1);
  notify(owner, windows.at(number).node, ax::WindowCreatedNotification, out);
  reportFocusChanges(before, out);
  return number;
}

// An unknown number is ignored without an error. The node goes first because its id is read from
// the map entry, and the number must also leave zOrder because readers of zOrder look it up with
// windows.at, which throws for a missing key.
void State::removeWindow(std::uint32_t number, Events& out) {
  auto it = windows.find(number);
  if (it == windows.end()) return;
  auto before = focusSnapshot();
  removeNode(it->second.node, out);
  windows.erase(it);
  std::erase(zOrder, number);
  reportFocusChanges(before, out);
}

State::Win* State::findWindow(std::uint32_t number) {
  auto it = windows.find(number);
  return it == windows.end() ? nullptr : &it->second;
}

// Alpha and overlap play no part, so a fully transparent or covered window can still count as on
// screen. A window on all Spaces skips the Space comparison but still needs a display.
bool State::isOnScreen(const Win& w) const {
  if (!w.orderedIn || w.minimized) return false;
  auto app = apps.find(w.owner);
  if (app == apps.end() || app->second.hidden) return false;
  const auto* display = displayOf(w);
  if (!display) return false;
  return w.allSpaces || display->currentSpace == w.space;
}

// Focus is not stored but derived: it is the frontmost window of the application that is ordered
// in, not minimised and accessible. Changing any of these, or the order, can therefore move focus,
// so such changes are bracketed by focusSnapshot and reportFocusChanges. Hiding the application or
// switching Space does not affect it.
std::optional<std::uint32_t> State::focusedWindowOf(pid_t pid) const {
  for (auto number : zOrder) {
    const auto& w = windows.at(number);
    if (w.owner == pid && w.orderedIn && !w.minimized && w.accessible) return number;
  }
  return std::nullopt;
}

// Must be taken before the change it is meant to detect. An application without a focusable window
// gets an empty value, which differs from having no entry at all.
std::map<pid_t, std::optional<std::uint32_t>> State::focusSnapshot() const {
  std::map<pid_t, std::optional<std::uint32_t>> out;
  for (const auto& [pid, app] : apps) out[pid] = focusedWindowOf(pid);
  return out;
}

// If an application's focus was window 3 and is now window 5, the node of 5 gets both
// notifications. An application absent from the snapshot counts as changed, while one left with no
// focusable window gets no notification.
void State::reportFocusChanges(const std::map<pid_t, std::optional<std::uint32_t>>& before,
                               Events& out) {
  for (const auto& [pid, app] : apps) {
    auto now = focusedWindowOf(pid);
    auto was = before.find(pid);
    if (was != before.end() && was->second == now) continue;
    if (!now) continue;
    const auto node = windows.at(*now).node;
    notify(pid, node, ax::FocusedWindowChangedNotification, out);
    notify(pid, node, ax::MainWindowChangedNotification, out);
  }
}

// The given numbers lead in their given order and the rest keep theirs: 1, 2, 3, 4 with {3, 1}
// becomes 3, 1, 2, 4. The list is copied as it is, so callers must pass only existing numbers,
// without duplicates.
void State::bringToFront(const std::vector<std::uint32_t>& numbers) {
  std::vector<std::uint32_t> rest;
  for (auto n : zOrder) {
    if (std::find(numbers.begin(), numbers.end(), n) == numbers.end()) rest.push_back(n);
  }
  zOrder = numbers;
  zOrder.insert(zOrder.end(), rest.begin(), rest.end());
}

// Also unhides the owner and makes it frontmost. The minimised and ordered-in flags are left
// alone, so a minimised window stays off screen after being raised.
Expected<void> State::raise(std::uint32_t number, Events& out) {
  Win* w = findWindow(number);
  if (!w) return makeError("no window " + std::to_string(number));
  auto before = focusSnapshot();
  bringToFront({number});
  apps.at(w->owner).hidden = false;
  setFrontmost(w->owner, out);
  reportFocusChanges(before, out);
  return {};
}

// Asking for the current state sends nothing. Otherwise the minimise notification precedes the
// focus ones, and minimising the focused window passes focus to the application's next eligible
// window.
Expected<void> State::minimize(Win& w, bool minimized, Events& out) {
  if (w.minimized == minimized) return {};
  auto before = focusSnapshot();
  w.minimized = minimized;
  notify(w.owner, w.node,
         minimized ? ax::WindowMinimizedNotification : ax::WindowUnminimizedNotification,
         out);
  reportFocusChanges(before, out);
  return {};
}

// Both comparisons must be made before the bounds are overwritten. A change of origin and size
// sends two notifications, the move first. The window's Space is not recalculated, even if the new
// bounds lie on another display, and no focus report is needed because focus does not depend on
// bounds.
void State::moveTo(Win& w, ScreenRect bounds, Events& out) {
  const bool moved = bounds.origin() != w.bounds.origin();
  const bool resized = bounds.size() != w.bounds.size();
  w.bounds = bounds;
  if (moved) notify(w.owner, w.node, ax::MovedNotification, out);
  if (resized) notify(w.owner, w.node, ax::ResizedNotification, out);
}

// Visibility is worked out at the time of the call, and the owner's name is empty when its
// application is not found.
WindowInfo State::info(const Win& w) const {
  auto app = apps.find(w.owner);
  return WindowInfo{w.number, w.owner,      app == apps.end() ? "" : app->second.name,
                    w.layer,  w.bounds,     w.alpha,
                    w.title,  isOnScreen(w), w.fullScreen};
}

// Public side -----------------------------------------------------------------

namespace {
Error noWindow(std::uint32_t number) { return makeError("no window " + std::to_string(number)); }
}  // namespace

Expected<std::uint32_t> SimulatedDesktop::addWindow(pid_t owner, sim::Window desc) {
  return change([&](State& s, Events& out) { return s.addWindow(owner, std::move(desc), out); });
}

Expected<void> SimulatedDesktop::closeWindow(std::uint32_t number) {
  return change([&](State& s, Events& out) -> Expected<void> {
    // Checked here because removeWindow would silently ignore an unknown number.
    if (!s.findWindow(number)) return noWindow(number);
    s.removeWindow(number, out);
    return {};
  });
}

Expected<void> SimulatedDesktop::raiseWindow(std::uint32_t number) {
  return change([&](State& s, Events& out) { return s.raise(number, out); });
}

Expected<void> SimulatedDesktop::setWindowBounds(std::uint32_t number, ScreenRect bounds) {
  return change([&](State& s, Events& out) -> Expected<void> {
    State::Win* w = s.findWindow(number);
    if (!w) return noWindow(number);
    s.moveTo(*w, bounds, out);
    return {};
  });
}

Expected<void> SimulatedDesktop::setWindowTitle(std::uint32_t number, std::string title) {
  return change([&](State& s, Events& out) -> Expected<void> {
    State::Win* w = s.findWindow(number);
    if (!w) return noWindow(number);
    // Setting the same title again succeeds without sending a notification.
    if (w->title == title) return {};
    w->title = std::move(title);
    s.notify(w->owner, w->node, ax::TitleChangedNotification, out);
    return {};
  });
}

Expected<void> SimulatedDesktop::setWindowMinimized(std::uint32_t number, bool minimized) {
  return change([&](State& s, Events& out) -> Expected<void> {
    State::Win* w = s.findWindow(number);
    if (!w) return noWindow(number);
    return s.minimize(*w, minimized, out);
  });
}

Expected<void> SimulatedDesktop::setWindowOrderedIn(std::uint32_t number, bool orderedIn) {
  return change([&](State& s, Events& out) -> Expected<void> {
    State::Win* w = s.findWindow(number);
    if (!w) return noWindow(number);
    // Focus depends on orderedIn, so the change needs a snapshot. Setting the value it already has
    // leaves the focus equal and reports nothing.
    auto before = s.focusSnapshot();
    w->orderedIn = orderedIn;
    s.reportFocusChanges(before, out);
    return {};
  });
}

Expected<void> SimulatedDesktop::setWindowAlpha(std::uint32_t number, double alpha) {
  return change([&](State& s, Events&) -> Expected<void> {
    State::Win* w = s.findWindow(number);
    if (!w) return noWindow(number);
    // The same test as in addWindow, which also turns away NaN.
    if (!(alpha >= 0 && alpha <= 1)) return makeError("window alpha must be 0 to 1");
    w->alpha = alpha;
    return {};
  });
}

Expected<void> SimulatedDesktop::setWindowLayer(std::uint32_t number, int layer) {
  return change([&](State& s, Events&) -> Expected<void> {
    State::Win* w = s.findWindow(number);
    if (!w) return noWindow(number);
    w->layer = layer;
    return {};
  });
}

Expected<void> SimulatedDesktop::setWindowAllSpaces(std::uint32_t number, bool allSpaces) {
  return change([&](State& s, Events&) -> Expected<void> {
    State::Win* w = s.findWindow(number);
    if (!w) return noWindow(number);
    // Without this early return, passing false for a window already tied to one Space would move
    // it to the display's current Space.
    if (w->allSpaces == allSpaces) return {};
    w->allSpaces = allSpaces;
    if (allSpaces) {
      // A window on all Spaces belongs to none in particular, and isOnScreen does not compare its
      // Space.
      w->space = 0;
    } else {
      const auto* display = s.displayAt(w->bounds);
      w->space = display ? display->currentSpace : 0;
    }
    return {};
  });
}

Expected<void> SimulatedDesktop::moveWindowToSpace(std::uint32_t number, std::uint64_t space) {
  return change([&](State& s, Events&) -> Expected<void> {
    State::Win* w = s.findWindow(number);
    if (!w) return noWindow(number);
    if (!s.displayOwningSpace(space)) return makeError("no Space " + std::to_string(space));
    w->space = space;
    // Must be cleared, or isOnScreen would go on ignoring the Space just assigned. The bounds stay
    // as they were.
    w->allSpaces = false;
    return {};
  });
}

// Unknown numbers and repeats are dropped, which bringToFront requires, and unlisted windows
// follow in their old order. With the order 1, 2, 3, passing {3, 9, 3} gives 3, 1, 2.
void SimulatedDesktop::setWindowOrder(const std::vector<std::uint32_t>& frontToBack) {
  change([&](State& s, Events& out) {
    auto before = s.focusSnapshot();
    std::vector<std::uint32_t> known;
    for (auto n : frontToBack) {
      if (s.windows.count(n) && std::find(known.begin(), known.end(), n) == known.end()) {
        known.push_back(n);
      }
    }
    s.bringToFront(known);
    s.reportFocusChanges(before, out);
  });
}

// Flattens the layout into numbers: nine for each window, front to back, then eleven for each
// display. Reordering windows thus changes the result, whereas a new title does not.
std::vector<double> SimulatedDesktop::State::placement() const {
  std::vector<double> out;
  out.reserve(zOrder.size() * 9 + displays.size() * 9);
  const auto rect = [&](const ScreenRect& r) { out.insert(out.end(), {r.x, r.y, r.width, r.height}); };
  for (auto number : zOrder) {
    const Win& w = windows.at(number);
    out.insert(out.end(), {double(number), double(w.layer), w.alpha, double(isOnScreen(w)), double(w.fullScreen)});
    rect(w.bounds);
  }
  for (const sim::Display& d : displays) {
    out.insert(out.end(), {double(d.id), double(d.currentSpace), d.scaleFactor});
    rect(d.frame);
    // Repeating the frame when there is no visible frame gives each display the same number of
    // values.
    rect(d.visibleFrame.value_or(d.frame));
  }
  return out;
}

std::vector<std::uint32_t> SimulatedDesktop::windowOrder() const {
  return read([](const State& s) { return s.zOrder; });
}

std::vector<WindowInfo> SimulatedDesktop::windowList(WindowList::Option option) const {
  return read([&](const State& s) {
    std::vector<WindowInfo> out;
    for (auto number : s.zOrder) {
      const auto& w = s.windows.at(number);
      if (option != WindowList::Option::All && !s.isOnScreen(w)) continue;
      if (option == WindowList::Option::OnScreenOnlyExcludingDesktop && w.desktopElement) continue;
      out.push_back(s.info(w));
    }
    // Higher layers come first, and the stable sort keeps the front-to-back order within a layer.
    // Windows 4, 7 and 2 on layers 0, 3 and 0 come out as 7, 4, 2.
    std::stable_sort(out.begin(), out.end(),
                     [](const WindowInfo& a, const WindowInfo& b) { return a.layer > b.layer; });
    return out;
  });
}

std::optional<WindowInfo> SimulatedDesktop::window(std::uint32_t number) const {
  return read([&](const State& s) -> std::optional<WindowInfo> {
    auto it = s.windows.find(number);
    if (it == s.windows.end()) return std::nullopt;
    return s.info(it->second);
  });
}

std::optional<std::uint32_t> SimulatedDesktop::focusedWindow(pid_t pid) const {
  return read([&](const State& s) { return s.focusedWindowOf(pid); });
}

}  // namespace gp
