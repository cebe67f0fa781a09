// The follow loop of a shown ring: every 0.2 s a tick on the ring queue
// looks for the target again (a window followed through the window list:
// as the list changes, at most as often); the main thread moves the panel with it,
// dismisses the ring when its shell has exited, keeps the anchor window up
// to date and hides a caption that stays up while its pane is not focused.
#include <cerrno>
#include <cmath>

#include "app/focusring/OneShotRing.h"
#include "app/focusring/RingQueueState.h"
#include "app/focusring/SystemWatch.h"
#include "app/settings/AppSettings.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/MainLoop.h"
#include "platform/foundation/SyncOnMain.h"
#include "platform/system/ProcessTable.h"
#include "platform/system/Workspace.h"

namespace gp {

namespace {

// A caption never parks within its first second.
constexpr double kParkGrace = 1.0;
// Inside the host application another pane must keep the focus this many ticks.
constexpr int kUnfocusedTicksToPark = 2;

ScreenRect grown(const ScreenRect& r, double dx, double dy) {
  return {r.x - dx, r.y - dy, r.width + 2 * dx, r.height + 2 * dy};
}

bool within(double a, double b) { return std::abs(a - b) < 0.5; }

}  // namespace

void OneShotRing::track(const Follow& follow) {
  queueOnRing(kFollowPeriod, [follow](OneShotRing& ring) { ring.followTick(follow); });
}

void OneShotRing::followListChanges(const Follow& follow) {
  // The follower is ours and dies with the ring or its dismissal, its
  // reads with it; each read is a tick on the ring queue.
  listFollow_.emplace(services_.loop, services_.windows, kFollowPeriod,
                      [this, follow] { queueOnRing(0, [follow](OneShotRing& r) { r.followTick(follow); }); });
  listFollow_->start();
  // A caption that stays up parks by the front application, which the list
  // need not tell.
  activations_ = services_.workspace.observe(WorkspaceNotification::Kind::DidActivateApplication,
                                             weak_.bind([](OneShotRing& ring, const WorkspaceNotification&) {
                                               if (ring.listFollow_) ring.listFollow_->readSoon();
                                             }));
  // What moved between the wait's look and the subscription.
  listFollow_->readSoon();
  // A caption parks only once its grace is over, though nothing changed.
  services_.loop.after(kParkGrace + kFollowPeriod, weak_.bind([gen = follow.gen](OneShotRing& ring) {
    if (ring.generation_ == gen && ring.listFollow_) ring.listFollow_->readSoon();
  }));
}

void OneShotRing::followTick(const Follow& f) {
  PaneLocator& locator = state_.locator();
  // The generation and the anchor's age in one hop, so neither races the main thread.
  struct Now {
    std::int64_t gen;
    double anchorResolvedAt;
  };
  const auto now = syncOnMainValue(services_.loop, [this] { return Now{generation_, shown_.anchorResolvedAt}; });
  if (!now || now->gen != f.gen) return;

  // A pane ring goes with its shell; a permission error is no exit.
  if (f.isPane && f.target > 0) {
    const auto info = services_.processes.info(f.target);
    if (!info && info.error().code == ESRCH) {
      services_.loop.async([weak = self_, gen = f.gen] {
        auto ring = weak.lock();
        if (ring && ring->generation_ == gen) ring->dismiss();
      });
      return;
    }
  }

  std::optional<ScreenRect> found;
  bool focused = true;
  if (!f.isPane) {
    found = state_.windows().follow(RingWindow{{}, f.app, f.window});
  } else {
    const AXElement app = locator.openApplication(f.app, PaneLocator::kQuickTimeout);
    const auto report = f.strictToken ? locator.freshFocusReport(f.armedAt) : locator.anyFocusReport();
    if (auto pane = locator.readyPane(app, f.target, report)) {
      found = pane->frame;
    } else {
      focused = false;
    }
  }

  if (found) {
    const ScreenRect target = locator.screenRectFor(*found);
    services_.loop.async([weak = self_, gen = f.gen, target] {
      if (auto ring = weak.lock()) ring->move(gen, target);
    });
    // A window known by its number is its own anchor; others are looked up again.
    if (f.window == 0 && services_.wall.now() - now->anchorResolvedAt > kAnchorRefresh) {
      const std::uint32_t number = locator.editorWindowNumber(f.app, *found);
      services_.loop.async([weak = self_, gen = f.gen, number] {
        auto ring = weak.lock();
        if (!ring || ring->generation_ != gen) return;
        // A failed lookup keeps the old anchor; the next try is 2 s away all the same.
        if (number > 0) ring->shown_.anchorWindowNumber = number;
        ring->shown_.anchorResolvedAt = ring->services_.wall.now();
      });
    }
  }
  services_.loop.async([weak = self_, gen = f.gen, focused, app = f.app] {
    auto ring = weak.lock();
    if (!ring || ring->generation_ != gen) return;
    ring->applyCaptionFocus(focused, app);
    ring->reassertAnchor();
  });
  if (!f.byListChanges) track(f);
}

void OneShotRing::move(std::int64_t gen, const ScreenRect& target) {
  if (gen != generation_ || !display_.isShown() || !shown_.ringRect) return;
  const ScreenRect ringRect = grown(target, armed_.padX, armed_.padY);
  const ScreenRect& old = *shown_.ringRect;
  const bool sameSize = within(ringRect.width, old.width) && within(ringRect.height, old.height);
  if (sameSize && within(ringRect.x, old.x) && within(ringRect.y, old.y)) return;
  shown_.ringRect = ringRect;
  if (sameSize) {
    display_.moveTo(ringRect);
    return;
  }
  // A new size needs a new ring view, in the look of the session's status
  // now; its animations start over, the timeout stays as it was.
  shown_.look = ringLook(services_.settings, armed_.status);
  display_.redraw(presentation(ringRect, shown_.look));
}

void OneShotRing::applyCaptionFocus(bool paneFocused, pid_t app) {
  if (!display_.isShown() || !armed_.drawsCaption ||
      services_.settings.captionDuration() != AppSettings::CaptionDuration::forever) {
    shown_.captionParked = false;
    shown_.unfocusedTicks = 0;
    return;
  }
  // While the watch hides the ring, parking stays as it is.
  if (watch_.parked() || shown_.targetOffScreen) return;
  const auto front = services_.workspace.frontmostApplication();
  const pid_t frontPid = front ? front->pid : 0;
  if (paneFocused && frontPid == app) {
    shown_.unfocusedTicks = 0;
    if (shown_.captionParked) {
      shown_.captionParked = false;
      syncOneShotAlpha();
    }
    return;
  }
  if (services_.wall.now() - shown_.at <= kParkGrace) return;
  ++shown_.unfocusedTicks;
  // Another pane of the same editor parks at the second tick, another
  // application at the first.
  if (frontPid == app && shown_.unfocusedTicks < kUnfocusedTicksToPark) return;
  if (!shown_.captionParked) {
    shown_.captionParked = true;
    syncOneShotAlpha();
  }
}

void OneShotRing::syncOneShotAlpha() {
  if (!display_.isShown()) return;
  const bool visible = !shown_.captionParked && !watch_.parked() && !shown_.targetOffScreen;
  display_.setVisible(visible);
  if (visible) reassertAnchor();
}

}  // namespace gp
