// The system watch: every 0.25 s, while a one-shot ring shows (or the
// desktop is covered), the window list is read on the ring queue; the main
// thread hides the ring while a full-screen cover hides the desktop or its
// anchor window is off screen, and shows it again when that ends.
#include "app/focusring/SystemScan.h"
#include "app/focusring/TerminalFocusRing.h"
#include "platform/foundation/MainLoop.h"
#include "platform/foundation/WeakCallback.h"
#include "platform/system/Screens.h"
#include "platform/system/WindowList.h"
#include "platform/system/Workspace.h"

namespace gp {

void TerminalFocusRing::ensureSystemWatch() {
  if (systemWatch_.isValid()) return;
  systemWatch_ = services_.loop.addTimer(
      kWatchPeriod, true, weakCallback(weak_from_this(), [](TerminalFocusRing& ring) { ring.systemWatchTick(); }),
      LoopMode::Common);
}

void TerminalFocusRing::systemWatchTick() {
  std::uint32_t anchor = 0;
  if (display_->isShown()) {
    anchor = shown_.anchorWindowNumber;
  } else if (!systemParked_ && overlays_.empty()) {
    // Nothing to hide and nothing hidden: the watch stops until the next ring.
    systemWatch_.invalidate();
    return;
  }
  queueOnRing(0, [anchor](TerminalFocusRing& ring) {
    pid_t coverOwner = -1;
    for (const RunningApplication& app : ring.services_.workspace.runningApplications()) {
      if (app.bundleIdentifier == kCoverOwnerBundleId) {
        coverOwner = app.pid;
        break;
      }
    }
    const SystemScan scan = scanSystem(ring.services_.windows.windows(WindowList::Option::OnScreenOnly), coverOwner,
                                       ring.services_.screens.screens(), anchor);
    ring.services_.loop.async([weak = ring.weak_from_this(), scan] {
      if (auto r = weak.lock()) r->applySystemScan(scan.parked, scan.offScreen);
    });
  });
}

void TerminalFocusRing::applySystemScan(bool parked, bool offScreen) {
  if (parked == systemParked_ && offScreen == shown_.targetOffScreen) return;
  const bool parkChanged = parked != systemParked_;
  systemParked_ = parked;
  // The always-on rings share the parking (not the anchor's absence).
  if (parkChanged && !overlaysHidden_) {
    for (const auto& [pid, overlay] : overlays_) display_->setOverlayVisible(pid, !parked);
  }
  // A scan for a ring since dismissed says nothing about the next one.
  if (display_->isShown()) shown_.targetOffScreen = offScreen;
  syncOneShotAlpha();
}

}  // namespace gp
