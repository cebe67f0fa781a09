/*
 * Finds the window to ring and tells later where it is, in two interchangeable ways. The
 * accessibility way asks the application's tree each time and knows no window number. The window
 * list way hands out the number with the window, and follow() then depends on it to read that same
 * window again.
 */
#include "app/focusring/RingWindows.h"

#include "app/focusring/PaneLocator.h"
#include "platform/system/WindowList.h"

namespace gp {

std::optional<RingWindow> AccessibilityRingWindows::find(const RingWindowTarget& target) const {
  const AXElement app = locator_.openApplication(target.app, PaneLocator::kQuickTimeout);
  std::optional<ScreenRect> frame;
  if (target.windowId) frame = locator_.windowFrame(app, *target.windowId);
  // Also reached when an id was given but no frame was found for it.
  if (!frame) frame = locator_.focusedWindowFrame(app);
  if (!frame) return std::nullopt;
  return RingWindow{*frame, target.app, 0};
}

std::optional<ScreenRect> AccessibilityRingWindows::follow(const RingWindow& ringed) const {
  return locator_.focusedWindowFrame(locator_.openApplication(ringed.app, PaneLocator::kQuickTimeout));
}

namespace {

RingWindow ringWindowOf(const WindowInfo& w) { return RingWindow{w.bounds, w.ownerPid, w.number}; }

std::optional<RingWindow> numbered(const std::vector<WindowInfo>& windows, std::uint32_t number) {
  for (const WindowInfo& w : windows)
    if (w.number == number) return ringWindowOf(w);
  return std::nullopt;
}

// The application's front ordinary window, one on screen first.
std::optional<RingWindow> frontOf(const std::vector<WindowInfo>& windows, pid_t app) {
  // Holds the first off-screen match as a fallback: off-screen A before on-screen B gives B, while
  // A and C both off screen give A.
  const WindowInfo* front = nullptr;
  for (const WindowInfo& w : windows) {
    if (w.ownerPid != app || w.layer != 0) continue;
    if (w.onScreen) return ringWindowOf(w);
    if (!front) front = &w;
  }
  if (!front) return std::nullopt;
  return ringWindowOf(*front);
}

}  // namespace

std::optional<RingWindow> WindowListRingWindows::find(const RingWindowTarget& target) const {
  // Reads all windows, not just those on screen, so a window that is off screen can still be
  // found.
  const std::vector<WindowInfo> windows = windows_.windows(WindowList::Option::All);
  // Another window of the same terminal program would be the wrong one: a
  // known terminal is found or not ringed.
  if (!target.terminal.empty() && terminalWindow_) {
    const std::uint32_t number = terminalWindow_(target.terminal);
    if (number == 0) return std::nullopt;
    return numbered(windows, number);
  }
  if (target.windowId) {
    // An id missing from the list is no failure here: the search goes on to the application's
    // front window.
    if (auto found = numbered(windows, *target.windowId)) return found;
  }
  return frontOf(windows, target.app);
}

std::optional<ScreenRect> WindowListRingWindows::follow(const RingWindow& ringed) const {
  // Number 0 means unknown, so there is nothing to look up and the ring gets no move.
  if (ringed.number == 0) return std::nullopt;
  auto found = windows_.window(ringed.number);
  if (!found) return std::nullopt;
  return found->bounds;
}

}  // namespace gp
