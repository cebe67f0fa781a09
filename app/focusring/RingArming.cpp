// The arming entry points, the show decision they share and the common
// arming that queues a wait.
#include "app/focusring/OneShotRing.h"

#include <cstdio>

#include "app/focusring/AlwaysOnRings.h"
#include "app/focusring/ShowDecision.h"
#include "app/settings/AppSettings.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/SystemLog.h"
#include "platform/foundation/TaskQueue.h"

namespace gp {

OneShotRing::Arming OneShotRing::paneArming(const PaneRing& ring, bool strictToken, bool fromJump) {
  return Arming{.kind = Arming::Kind::Pane,
                .appPid = ring.editorPid,
                .target = ring.shellPid,
                .status = ring.status,
                .desktopId = ring.editorDesktopId,
                .strictToken = strictToken,
                .fromJump = fromJump,
                .caption = ring.caption,
                .ringEligible = ring.ringEligible,
                .captionEligible = ring.captionEligible,
                .rowId = ring.rowId};
}

void OneShotRing::highlight(const PaneRing& ring, bool strictToken, bool fromJump) {
  if (!services_.settings.highlightsEnabled()) return;
  arm(paneArming(ring, strictToken, fromJump));
}

void OneShotRing::highlightWindow(const WindowRing& ring) {
  if (!services_.settings.highlightsEnabled()) return;
  // Target 0 means no shell, so a window's ring never becomes a pulse in arm(), nor does it start
  // the quiet time after a jump in flashFocused().
  arm(Arming{.kind = Arming::Kind::Window,
             .appPid = ring.appPid,
             .target = 0,
             .status = ring.status,
             .desktopId = ring.desktopId,
             .strictToken = true,
             .caption = ring.caption,
             .ringEligible = ring.ringEligible,
             .captionEligible = ring.captionEligible,
             .padX = ring.pad,
             .padY = ring.pad,
             .windowId = ring.windowId,
             .terminal = ring.terminal,
             .rowId = ring.rowId});
}

// Arms no ring by itself; it only notes target and time, which the quiet checks of the flash
// methods read just as they do after arm().
void OneShotRing::armJump(std::int32_t target) {
  armed_.target = target;
  armed_.at = services_.wall.now();
  armed_.byJump = true;
}

bool OneShotRing::armedWithin(std::int32_t target, double seconds) const {
  // The limit itself is outside: with 2 seconds asked, an arming 1.9 seconds old counts and one
  // exactly 2 seconds old does not.
  return target == armed_.target && services_.wall.now() - armed_.at < seconds;
}

void OneShotRing::flashFocused(const PaneRing& ring) {
  if (armedWithin(ring.shellPid, kRepeatQuiet)) return;
  // The check above holds back only the same shell. For a while after a jump to a pane, focus
  // flashes for other shells are held back too.
  if (armed_.byJump && armed_.target > 0 &&
      services_.wall.now() - armed_.at < kAfterJumpQuiet) {
    return;
  }
  if (!services_.settings.highlightsEnabled()) return;
  arm(paneArming(ring, true, false));
}

void OneShotRing::flashInterrupted(const PaneRing& ring) {
  // Logged before any check, so calls that end up showing nothing leave a line as well.
  char line[128];
  std::snprintf(line, sizeof line, "flashInterrupted called shellPid=%d currentTarget=%d sinceArm=%.1f",
                ring.shellPid, armed_.target, services_.wall.now() - armed_.at);
  services_.log.log("GP-DBG", line);
  // There is no check for a recent jump here, so an interruption in another shell can show right
  // after one.
  if (armedWithin(ring.shellPid, kRepeatQuiet)) return;
  if (!services_.settings.highlightsEnabled()) return;
  // Any report age counts: the user may have sat in that terminal for long.
  Arming arming = paneArming(ring, false, false);
  // The row's own status and eligibility are overridden, so the interruption is judged as a paused
  // row that may have both ring and caption; decideShow() still has the last word.
  arming.status = SessionStatus::paused;
  arming.ringEligible = true;
  arming.captionEligible = true;
  arm(arming);
}

void OneShotRing::arm(const Arming& a) {
  const RingWants wants = decideShow(services_.settings, a.status, a.ringEligible,
                                     a.captionEligible, a.caption);
  // Returns before armed_ changes or dismiss() runs, so a request that shows nothing leaves the
  // current ring and the quiet times alone.
  if (!wants.any()) return;
  armed_.byJump = a.fromJump;
  armed_.drawsRing = wants.ring;
  armed_.drawsCaption = wants.caption;
  // With the always-on rings, a pane's ring is a pulse of its always-on ring;
  // a caption still comes as a one-shot, without a ring of its own.
  if (a.kind == Arming::Kind::Pane && wants.ring && services_.settings.ringAlwaysOn() &&
      a.target > 0) {
    // Set here because a pulse without a caption returns early, and the quiet times must count
    // from it too. That return also leaves a one-shot already on screen in place.
    armed_.target = a.target;
    armed_.at = services_.wall.now();
    alwaysOn_.emphasize(a.target);
    if (!wants.caption) return;
    // The pulse is the ring, so what follows arms a one-shot for the caption alone.
    armed_.drawsRing = false;
  }
  const RingLook look = ringLook(services_.settings, a.status);

  dismiss();
  // Each arming gets a number of its own, carried by its wait, so that a poll left from an earlier
  // arming can be told from this one.
  const std::int64_t gen = ++generation_;
  armed_.at = services_.wall.now();
  armed_.target = a.target;
  armed_.caption = a.caption;
  armed_.status = a.status;
  armed_.ringEligible = a.ringEligible;
  armed_.appDesktopId = a.desktopId;
  armed_.padX = a.padX;
  armed_.padY = a.padY;
  armed_.rowId = a.rowId;
  armDismissListeners();

  if (a.kind == Arming::Kind::Window) {
    // The wait is captured by value: the ring queue works on its own copy, whatever a later arming
    // writes to armed_.
    const WindowWait wait{.app = a.appPid, .windowId = a.windowId, .terminal = a.terminal, .gen = gen, .look = look};
    queueOnRing(0, [wait](OneShotRing& ring) { ring.pollWindow(wait); });
  } else {
    const PaneWait wait{.app = a.appPid,
                        .gen = gen,
                        .target = a.target,
                        .look = look,
                        .strictToken = a.strictToken,
                        .armedAt = armed_.at};
    queueOnRing(0, [wait](OneShotRing& ring) { ring.poll(wait); });
  }
}

}  // namespace gp
