// The always-on rings kept in step with the rows at every publish, and placed
// where the pane scan (AlwaysOnScan.cpp) found the panes.
#include <cmath>

#include "app/core/model/EditorApp.h"
#include "app/core/model/SessionRow.h"
#include "app/focusring/AlwaysOnRings.h"
#include "app/focusring/PaneLocator.h"
#include "app/focusring/RingDisplay.h"
#include "app/focusring/RingQueue.h"
#include "app/focusring/SystemWatch.h"
#include "app/settings/AppSettings.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/MainLoop.h"
#include "platform/system/Workspace.h"

namespace gp {

namespace {

bool sameWithin(const ScreenRect& a, const ScreenRect& b, double slack) {
  return std::abs(a.x - b.x) <= slack && std::abs(a.y - b.y) <= slack &&
         std::abs(a.width - b.width) <= slack && std::abs(a.height - b.height) <= slack;
}

}  // namespace

// Each accepted shell has one entry, the last row's, and the result is what later scans take as
// the set of shells to find.
AlwaysOnRings::StatusMap AlwaysOnRings::statusMap(const std::vector<SessionRow>& rows) {
  StatusMap out;
  for (const SessionRow& row : rows) {
    if (row.isDesktop || row.shellPid <= 0) continue;
    out[row.shellPid] = row.status;
  }
  return out;
}

// Only stores the references; nothing is observed or scanned until the first update. The queued
// scans go through self_, so bind has to come before that.
AlwaysOnRings::AlwaysOnRings(const FocusRingServices& services, RingDisplay& display, RingQueue& queue,
                             PaneScanner& scanner, SystemWatch& watch)
    : services_(services), display_(display), queue_(queue), scanner_(scanner), watch_(watch) {}

bool AlwaysOnRings::enabled() const {
  return services_.settings.highlightsEnabled() && services_.settings.ringAlwaysOn();
}

ScreenRect AlwaysOnRings::overlayRingRect(const ScreenRect& axRect) const {
  const ScreenRect pane = screenRectOf(services_.screens, axRect);
  return ScreenRect{pane.x - kRingPanePadX, pane.y - kRingPanePadY, pane.width + 2 * kRingPanePadX,
                    pane.height + 2 * kRingPanePadY};
}

void AlwaysOnRings::update(const std::vector<SessionRow>& rows) {
  if (!enabled()) {
    // Being disabled is the normal state for many publishes, so the teardown runs only while rings
    // or observers are left.
    if (!overlays_.empty() || axObserver_.isActive() || !alwaysOnObservers_.empty()) teardown();
    return;
  }
  StatusMap old = std::move(lastStatusByPid_);
  lastStatusByPid_ = statusMap(rows);
  if (alwaysOnObservers_.empty()) installObservers();
  observeEditor();
  const std::optional<RunningApplication> front = services_.workspace.frontmostApplication();
  // The front application is asked for at each publish as well, since the activation observer
  // reports only changes that come after it was installed.
  noteEditorInFront(front && !front->desktopId.empty() &&
                    editorAppFromRawValue(front->desktopId).has_value());

  const AppSettings& settings = services_.settings;
  std::vector<std::int32_t> pids;
  for (const auto& [pid, overlay] : overlays_) pids.push_back(pid);
  for (std::int32_t pid : pids) {
    auto now = lastStatusByPid_.find(pid);
    // A ring goes when its row is gone or its status has no ring style. Its pid was copied above,
    // so erasing the entry doesn't disturb the loop.
    if (now == lastStatusByPid_.end() || settings.ringStyle(now->second) == AppSettings::RingStyle::off) {
      removeOverlay(pid);
      continue;
    }
    Overlay& overlay = overlays_[pid];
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
    if (was == old.end() || settings.ringStyle(was->second) == AppSettings::RingStyle::off) {
      newcomer = true;
      break;
    }
  }
  // With a spacing of 2.0 and a scan asked for at 10.0, a publish at 11.5 returns here and one at
  // 12.0 scans. A newcomer, or a stamp reset to the distant past, passes at once.
  if (!newcomer && services_.wall.now() - lastAXScan_ < kScanSpacing) return;
  requestScan(lastStatusByPid_);
}

void AlwaysOnRings::onLayoutEvent() {
  // The settle first: the panes are followed through it.
  restartSettle();
  hideAllOverlays();
}

// Every call starts the wait over. With a settle of 0.12, events at 0, 0.05 and 0.10 give one
// scan, at 0.22.
void AlwaysOnRings::restartSettle() {
  layoutDebounce_.invalidate();
  layoutDebounce_ = services_.loop.addTimer(kLayoutSettle, false,
                                            weak_.bind([](AlwaysOnRings& rings) { rings.settleLayout(); }));
}

// The rings are only made invisible and keep their entries, so applyDesired can show them again
// without building them anew.
void AlwaysOnRings::hideAllOverlays() {
  if (overlays_.empty()) return;
  overlaysHidden_ = true;
  for (const auto& [pid, overlay] : overlays_) display_.setOverlayVisible(pid, false);
  if (!shouldFollow()) stopFollowing();
}

void AlwaysOnRings::applyDesired(const PaneMap& desired, const StatusMap& statusByPid, std::uint32_t window) {
  if (!enabled()) {
    teardown();
    return;
  }
  // A window of 0 means not known. If panes were found without it, the earlier window is kept;
  // with no panes at all, 0 is stored. So after window 7, a scan with panes and window 0 leaves 7,
  // and an empty one clears it.
  if (window != 0 || desired.empty()) ringedWindow_ = window;
  std::vector<std::int32_t> gone;
  for (const auto& [pid, overlay] : overlays_) {
    if (!desired.contains(pid)) gone.push_back(pid);
  }
  // Removal, placement and showing follow in this order, so that hidden rings come back only where
  // panes were just found and already in their new frames.
  for (std::int32_t pid : gone) removeOverlay(pid);

  for (const auto& [pid, axRect] : desired) {
    auto status = statusByPid.find(pid);
    placeOverlay(pid, axRect, status == statusByPid.end() ? SessionStatus::working : status->second);
  }

  if (overlaysHidden_) {
    overlaysHidden_ = false;
    // While the system watch is parked the rings stay invisible though the hidden flag is cleared;
    // parkingChanged then shows them when the parking ends.
    for (const auto& [pid, overlay] : overlays_) display_.setOverlayVisible(pid, !watch_.parked());
  }

  if (pendingEmphasis_ > 0) {
    // A pulse older than 8 seconds is dropped, so a ring that turns up much later doesn't pulse
    // for no visible reason.
    if (services_.wall.now() - pendingEmphasisAt_ > kEmphasisExpiry) {
      pendingEmphasis_ = 0;
    } else if (overlays_.contains(pendingEmphasis_)) {
      rebuildOverlayContent(pendingEmphasis_);
      pendingEmphasis_ = 0;
    }
  }
  // Comes last, once the overlays, the ringed window and the hidden flag have their final values.
  ensureFollow();
}

void AlwaysOnRings::placeOverlay(std::int32_t pid, const ScreenRect& axRect, SessionStatus status) {
  const ScreenRect ringRect = overlayRingRect(axRect);
  auto it = overlays_.find(pid);
  if (it == overlays_.end()) {
    if (services_.settings.ringStyle(status) != AppSettings::RingStyle::off) createOverlay(pid, axRect, status);
    return;
  }
  Overlay& overlay = it->second;
  // A pane within half a point of its ring's last frame causes no display call, so repeated scans
  // of a still layout leave the ring alone.
  if (sameWithin(ringRect, overlay.ringRect, kGeometrySlack)) return;
  // From a drawn width of 400, a pane now giving 400.4 counts as a pure move and the ring stays
  // 400 wide. At 400.8 the difference exceeds 0.5 and the content is drawn for the new size.
  const bool sameSize = std::abs(ringRect.width - overlay.ringRect.width) <= kGeometrySlack &&
                        std::abs(ringRect.height - overlay.ringRect.height) <= kGeometrySlack;
  if (sameSize) {
    // A pure move keeps the content and its running animations.
    const ScreenRect moved{ringRect.x, ringRect.y, overlay.ringRect.width, overlay.ringRect.height};
    display_.frameOverlay(pid, moved, std::nullopt);
    overlay.ringRect = moved;
    overlay.axRect = axRect;
    return;
  }
  overlay.ringRect = ringRect;
  const RingLook look = ringLook(services_.settings, overlay.status);
  // The settings can turn the style off between publishes. The ring is then only reframed here,
  // and the next update takes it away.
  if (look.style == AppSettings::RingStyle::off) {
    display_.frameOverlay(pid, ringRect, std::nullopt);
    return;
  }
  display_.frameOverlay(pid, ringRect, look);
  overlay.accent = look.accent;
  overlay.axRect = axRect;
}

// The entry records the status and accent the content was drawn with, which update compares to
// decide on a redraw. The system watch is needed only once a ring exists, so it is ensured here.
void AlwaysOnRings::createOverlay(std::int32_t pid, const ScreenRect& axRect, SessionStatus status) {
  const RingLook look = ringLook(services_.settings, status);
  const ScreenRect ringRect = overlayRingRect(axRect);
  display_.addOverlay(pid, ringRect, look, !watch_.parked());
  overlays_[pid] = Overlay{.status = status, .axRect = axRect, .ringRect = ringRect, .accent = look.accent};
  watch_.ensure();
}

void AlwaysOnRings::rebuildOverlayContent(std::int32_t pid) {
  auto it = overlays_.find(pid);
  if (it == overlays_.end()) return;
  const RingLook look = ringLook(services_.settings, it->second.status);
  if (look.style == AppSettings::RingStyle::off) {
    removeOverlay(pid);
    return;
  }
  display_.redrawOverlay(pid, look);
  it->second.accent = look.accent;
}

// The display is told only when an entry was really erased, so a second call for the same pid does
// nothing.
void AlwaysOnRings::removeOverlay(std::int32_t pid) {
  if (overlays_.erase(pid) > 0) display_.removeOverlay(pid);
}

void AlwaysOnRings::emphasize(std::int32_t shellPid) {
  if (overlays_.contains(shellPid)) {
    rebuildOverlayContent(shellPid);
    pendingEmphasis_ = 0;
    return;
  }
  pendingEmphasis_ = shellPid;
  pendingEmphasisAt_ = services_.wall.now();
  // queueScan doesn't stamp the time, so with this reset the next publish may scan again instead
  // of waiting out the spacing.
  lastAXScan_ = kRingDistantPast;
  const StatusMap statusByPid = lastStatusByPid_;
  queueScan(statusByPid);
  for (double delay : {kLearnFirst, kLearnAgain}) {
    // Runs on the ring queue, 0.35 and 1.0 seconds after the pulse. It uses the captured copy
    // because lastStatusByPid_ belongs to the main thread. Each step learns the pane first, so the
    // rescan after it can already find the shell there.
    queue_.post<AlwaysOnRings>(self_, delay, [shellPid, statusByPid](AlwaysOnRings& rings) {
      rings.scanner_.learnFocusedPane(shellPid);
      rings.rescan(statusByPid);
    });
  }
}

// The overlays are checked too, since teardown removes the rings but leaves ringedWindow_ as it
// was.
std::vector<std::uint32_t> AlwaysOnRings::ringedWindows() const {
  if (overlays_.empty() || ringedWindow_ == 0) return {};
  return {ringedWindow_};
}

// Hidden rings must not appear because of a parking change; applyDesired reads the parking state
// itself when it shows them.
void AlwaysOnRings::parkingChanged() {
  if (overlaysHidden_) return;
  for (const auto& [pid, overlay] : overlays_) display_.setOverlayVisible(pid, !watch_.parked());
}

// Reached when the rings are disabled and when a scan finds no editor. In the second case the next
// publish finds no observers and installs them again, so the rings can return without a change of
// settings.
void AlwaysOnRings::teardown() {
  std::vector<std::int32_t> pids;
  for (const auto& [pid, overlay] : overlays_) pids.push_back(pid);
  for (std::int32_t pid : pids) removeOverlay(pid);
  removeResizeObserver();
  alwaysOnObservers_.clear();
  overlaysHidden_ = false;
  pendingEmphasis_ = 0;
  stopFollowing();
}

}  // namespace gp
