// The desktop-app road of JumpController::focus.
#include "app/attention/JumpController.h"
#include "app/attention/JumpRing.h"
#include "app/core/desktop/DesktopAppWatcher.h"
#include "platform/system/AXNames.h"
#include "platform/system/Accessibility.h"
#include "platform/system/Workspace.h"

namespace gp {

// Restores the app's windows, tries the raise through a cached element, falls back to the Space
// switch and activation, and rings the window either way. With no running instance nothing
// happens, not even the ring; with several, the first listed is used.
void JumpController::focusDesktop(const SessionRow& row) {
  auto apps = s_.workspace.runningApplications(DesktopAppWatcher::kDesktopId);
  if (apps.empty()) return;
  const pid_t pid = apps.front().pid;

  // Every minimised window of the app comes back, not only the target.
  Accessibility& ax = s_.accessibility;
  const AXElement app = ax.applicationElement(pid);
  (void)ax.setMessagingTimeout(app, kRestoreMessagingTimeout);
  if (auto windows = ax.elementsAttribute(app, ax::Windows)) {
    for (const AXElement& window : *windows) {
      auto minimised = ax.boolAttribute(window, ax::Minimized);
      if (minimised && *minimised) (void)ax.setAttribute(window, ax::Minimized, AXValue(false));
    }
  }

  // True means the raise is only queued, so the fallback must not run beside it.
  if (!desktop_.raise(pid, row.desktopWid)) {
    std::optional<std::uint32_t> target = row.desktopWid;
    // A row without a window number falls back to the largest window. If there is none either, the
    // app is only activated.
    if (row.desktopWid == 0) target = desktop_.largestWindow(pid);
    if (target) spaces_.switchToSpace(*target);
    (void)s_.workspace.activate(pid, ActivateIgnoringOtherApps);
    if (target) spaces_.focusWindow(pid, *target);
  }

  TerminalFocusRing::WindowRing window;
  window.appPid = pid;
  window.desktopId = DesktopAppWatcher::kDesktopId;
  window.status = row.status;
  window.pad = TerminalFocusRing::kWinPad;
  // Left unset for a row without a number; the largest window found above is not passed to the
  // ring.
  if (row.desktopWid != 0) window.windowId = row.desktopWid;
  window.caption = RingCaption::of(row, s_.settings);
  window.rowId = row.id();
  window.captionEligible = false;
  ring_.highlightWindow(window);
}

}  // namespace gp
