// The always-on rings: one around every editor terminal pane that hosts a
// watched session, kept in step with the rows at every publish and placed
// where the pane scan (AlwaysOnScan.cpp) found the panes. Main thread; the
// scans run on the ring queue and hand their panes back by value.
#include <cmath>

#include "app/core/model/SessionRow.h"
#include "app/focusring/TerminalFocusRing.h"
#include "app/settings/AppSettings.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/MainLoop.h"

namespace gp {

namespace {

// All four measures must agree within slack, the limit itself included, so one edge further off is
// enough to make the rectangles differ.
bool sameWithin(const ScreenRect& a, const ScreenRect& b, double slack) {
  return std::abs(a.x - b.x) <= slack && std::abs(a.y - b.y) <= slack &&
         std::abs(a.width - b.width) <= slack && std::abs(a.height - b.height) <= slack;
}

}  // namespace

// Keyed by shell pid: when two rows share a shell, the later row's status overwrites the earlier
// one. Desktop rows and rows whose pid is zero or negative get no entry, so they can't ask for a
// ring.
TerminalFocusRing::StatusMap TerminalFocusRing::statusMap(const std::vector<SessionRow>& rows) {
  StatusMap out;
  for (const SessionRow& row : rows) {
    if (row.isDesktop || row.shellPid <= 0) continue;
    out[row.shellPid] = row.status;
  }
  return out;
}

bool TerminalFocusRing::alwaysOnEnabled() const {
  return services_.settings.highlightsEnabled() && services_.settings.ringAlwaysOn();
}

// The pad is added on both sides, so the origin moves out by one pad while the size grows by two.
// With a pad of 3, a pane at x 100 and width 400 gives a ring at x 97 and width 406.
ScreenRect TerminalFocusRing::overlayRingRect(const ScreenRect& axRect) const {
  const ScreenRect pane = locator_.cocoaRect(axRect);
  return ScreenRect{pane.x - kPanePadX, pane.y - kPanePadY, pane.width + 2 * kPanePadX,
                    pane.height + 2 * kPanePadY};
}

void TerminalFocusRing::updateAlwaysOn(const std::vector<SessionRow>& rows) {
  if (!alwaysOnEnabled()) {
    if (!overlays_.empty() || axObserver_.isActive() || !alwaysOnObservers_.empty()) teardownAlwaysOn();
    return;
  }
  // The previous statuses are moved out before the new ones replace them, because the newcomer
  // check below needs both maps.
  StatusMap old = std::move(lastStatusByPid_);
  lastStatusByPid_ = statusMap(rows);
  if (alwaysOnObservers_.empty()) installAlwaysOnObservers();
  observeEditor();

  const AppSettings& settings = services_.settings;
  std::vector<std::int32_t> pids;
  // The pids are copied first because removeOverlay, and rebuildOverlayContent when the style is
  // off, erase from overlays_, which would break a loop running over the map itself.
  for (const auto& [pid, overlay] : overlays_) pids.push_back(pid);
  for (std::int32_t pid : pids) {
    auto now = lastStatusByPid_.find(pid);
    if (now == lastStatusByPid_.end() || settings.ringStyle(now->second) == AppSettings::RingStyle::off) {
      removeOverlay(pid);
      continue;
    }
    Overlay& overlay = overlays_[pid];
    // The accent is compared along with the status, so a colour changed in the settings redraws a
    // ring whose session kept its status.
    if (overlay.status == now->second && ringLook(settings, now->second).accent == overlay.accent) continue;
    overlay.status = now->second;
    rebuildOverlayContent(pid);
  }

  // A session that newly wants a ring is looked for at once; otherwise the
  // panes are looked at no more often than every 2 s.
  bool newcomer = false;
  for (const auto& [pid, status] : lastStatusByPid_) {
    if (overlays_.contains(pid) || settings.ringStyle(status) == AppSettings::RingStyle::off) continue;
    auto was = old.find(pid);
    // Only a shell that was absent or had its ring style off at the last publish counts. One that
    // already wanted a ring and still has none waits for the spacing; otherwise a pane that can't
    // be found would cause a scan at every publish.
    if (was == old.end() || settings.ringStyle(was->second) == AppSettings::RingStyle::off) {
      newcomer = true;
      break;
    }
  }
  if (!newcomer && services_.wall.now() - lastAXScan_ < kScanSpacing) return;
  requestScan(lastStatusByPid_);
}

// The time is stamped when the scan is asked for, not when it ends, so publishes arriving while it
// runs are held back too. The map is captured by value because the ring queue reads it later, when
// lastStatusByPid_ may have changed.
void TerminalFocusRing::requestScan(const StatusMap& statusByPid) {
  lastAXScan_ = services_.wall.now();
  queueOnRing(0, [statusByPid](TerminalFocusRing& ring) { ring.rescanAlwaysOn(statusByPid); });
}

// Resetting the stamp to the distant past lets the next publish ask for a scan again, whatever the
// spacing.
void TerminalFocusRing::settleLayout() {
  lastAXScan_ = kDistantPast;
  queueOnRing(0, [statusByPid = lastStatusByPid_](TerminalFocusRing& ring) {
    ring.rescanAlwaysOn(statusByPid);
  });
}

void TerminalFocusRing::kickRescan() {
  if (alwaysOnEnabled()) settleLayout();
}

void TerminalFocusRing::onLayoutEvent() {
  hideAllOverlays();
  restartSettle();
}

// Dropping the earlier timer makes a burst of events end in a single scan, counted from the last
// event. The timer holds only a weak pointer, so it doesn't keep the ring alive.
void TerminalFocusRing::restartSettle() {
  layoutDebounce_.invalidate();
  layoutDebounce_ = services_.loop.addTimer(
      kLayoutSettle, false, [weak = weak_from_this()] {
        if (auto ring = weak.lock()) ring->settleLayout();
      });
}

// The overlays stay in the map with their geometry. The flag tells applyDesired to show them
// again, and it isn't set when there is nothing to hide.
void TerminalFocusRing::hideAllOverlays() {
  if (overlays_.empty()) return;
  overlaysHidden_ = true;
  for (const auto& [pid, overlay] : overlays_) display_->setOverlayVisible(pid, false);
}

// Takes a scan's result. The setting is checked again because it may have been switched off while
// the scan ran. Rings are removed and placed before hidden ones are shown, so none reappears at
// its old position.
void TerminalFocusRing::applyDesired(const PaneMap& desired, const StatusMap& statusByPid) {
  if (!alwaysOnEnabled()) {
    teardownAlwaysOn();
    return;
  }
  std::vector<std::int32_t> gone;
  for (const auto& [pid, overlay] : overlays_) {
    if (!desired.contains(pid)) gone.push_back(pid);
  }
  for (std::int32_t pid : gone) removeOverlay(pid);

  for (const auto& [pid, axRect] : desired) {
    auto status = statusByPid.find(pid);
    // The fallback status matters only for a ring created here: placeOverlay draws an existing one
    // from the status stored in its overlay.
    placeOverlay(pid, axRect, status == statusByPid.end() ? SessionStatus::working : status->second);
  }

  if (overlaysHidden_) {
    overlaysHidden_ = false;
    for (const auto& [pid, overlay] : overlays_) display_->setOverlayVisible(pid, !systemParked_);
  }

  // Zero means no pulse is waiting. A pulse whose ring still doesn't exist is kept for a later
  // scan until it expires.
  if (pendingEmphasis_ > 0) {
    if (services_.wall.now() - pendingEmphasisAt_ > kEmphasisExpiry) {
      pendingEmphasis_ = 0;
    } else if (overlays_.contains(pendingEmphasis_)) {
      rebuildOverlayContent(pendingEmphasis_);
      pendingEmphasis_ = 0;
    }
  }
}

void TerminalFocusRing::placeOverlay(std::int32_t pid, const ScreenRect& axRect, SessionStatus status) {
  const ScreenRect ringRect = overlayRingRect(axRect);
  auto it = overlays_.find(pid);
  if (it == overlays_.end()) {
    if (services_.settings.ringStyle(status) != AppSettings::RingStyle::off) createOverlay(pid, axRect, status);
    return;
  }
  Overlay& overlay = it->second;
  if (sameWithin(ringRect, overlay.ringRect, kGeometrySlack)) return;
  // The new size is compared with the size last drawn, and a move keeps that drawn size. Small
  // differences therefore can't add up unnoticed over several moves: once their sum passes the
  // slack, the ring is redrawn.
  const bool sameSize = std::abs(ringRect.width - overlay.ringRect.width) <= kGeometrySlack &&
                        std::abs(ringRect.height - overlay.ringRect.height) <= kGeometrySlack;
  if (sameSize) {
    // A pure move keeps the content and its running animations.
    const ScreenRect moved{ringRect.x, ringRect.y, overlay.ringRect.width, overlay.ringRect.height};
    display_->frameOverlay(pid, moved, std::nullopt);
    overlay.ringRect = moved;
    overlay.axRect = axRect;
    return;
  }
  overlay.ringRect = ringRect;
  const RingLook look = ringLook(services_.settings, overlay.status);
  if (look.style == AppSettings::RingStyle::off) {
    display_->frameOverlay(pid, ringRect, std::nullopt);
    return;
  }
  display_->frameOverlay(pid, ringRect, look);
  overlay.accent = look.accent;
  overlay.axRect = axRect;
}

void TerminalFocusRing::createOverlay(std::int32_t pid, const ScreenRect& axRect, SessionStatus status) {
  const RingLook look = ringLook(services_.settings, status);
  const ScreenRect ringRect = overlayRingRect(axRect);
  display_->addOverlay(pid, ringRect, look, !systemParked_);
  overlays_[pid] = Overlay{.status = status, .axRect = axRect, .ringRect = ringRect, .accent = look.accent};
  ensureSystemWatch();
}

// The look comes from the stored status, so callers update that first. The entry may be erased
// here, so a reference to it must not be used after the call.
void TerminalFocusRing::rebuildOverlayContent(std::int32_t pid) {
  auto it = overlays_.find(pid);
  if (it == overlays_.end()) return;
  const RingLook look = ringLook(services_.settings, it->second.status);
  if (look.style == AppSettings::RingStyle::off) {
    removeOverlay(pid);
    return;
  }
  display_->redrawOverlay(pid, look);
  it->second.accent = look.accent;
}

void TerminalFocusRing::removeOverlay(std::int32_t pid) {
  if (overlays_.erase(pid) > 0) display_->removeOverlay(pid);
}

// A ring that exists is redrawn at once. Otherwise the pulse is remembered, a scan is queued
// without delay, and two later steps try to learn which pane belongs to the shell.
void TerminalFocusRing::emphasize(std::int32_t shellPid) {
  armed_.target = shellPid;
  armed_.at = services_.wall.now();
  if (overlays_.contains(shellPid)) {
    rebuildOverlayContent(shellPid);
    pendingEmphasis_ = 0;
    return;
  }
  pendingEmphasis_ = shellPid;
  pendingEmphasisAt_ = services_.wall.now();
  lastAXScan_ = kDistantPast;
  const StatusMap statusByPid = lastStatusByPid_;
  queueOnRing(0, [statusByPid](TerminalFocusRing& ring) { ring.rescanAlwaysOn(statusByPid); });
  for (double delay : {kLayoutSettle, kLearnAgain}) {
    queueOnRing(delay, [shellPid, statusByPid](TerminalFocusRing& ring) {
      ring.learnPulsedPane(shellPid, statusByPid);
    });
  }
}

// Also drops the observers, which is what makes the next enabled publish install them anew.
void TerminalFocusRing::teardownAlwaysOn() {
  std::vector<std::int32_t> pids;
  for (const auto& [pid, overlay] : overlays_) pids.push_back(pid);
  for (std::int32_t pid : pids) removeOverlay(pid);
  removeResizeObserver();
  alwaysOnObservers_.clear();
  overlaysHidden_ = false;
  pendingEmphasis_ = 0;
}

}  // namespace gp
