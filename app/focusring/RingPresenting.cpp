// Presenting a found target: the hop from the ring queue to the main thread,
// the panel shown around it, its fade-in on the next turn and its timeout.
#include "app/focusring/OneShotRing.h"
#include "app/focusring/RingQueueState.h"
#include "app/focusring/RingTimeout.h"
#include "app/focusring/RingView.h"
#include "app/focusring/SystemWatch.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/MainLoop.h"

namespace gp {

void OneShotRing::present(const Found& found, const RingLook& look, std::int64_t gen) {
  PaneLocator& locator = state_.locator();
  const ScreenRect target = locator.screenRectFor(found.axRect);
  const std::uint32_t anchor = found.window ? found.window : locator.editorWindowNumber(found.app, found.axRect);
  // A window the list knows by its number is read again only when the list changes.
  const bool byListChanges = !found.isPane && found.window != 0 && state_.windows().followsWindowList();
  const Follow follow{found.app,         found.target,  look,         gen,          found.isPane,
                      found.strictToken, found.armedAt, found.window, byListChanges};
  services_.loop.async([weak = self_, target, anchor, follow] {
    auto ring = weak.lock();
    if (!ring || ring->generation_ != follow.gen) return;
    ring->shown_.anchorWindowNumber = anchor;
    ring->shown_.anchorResolvedAt = ring->services_.wall.now();
    ring->show(target, follow.look);
    if (follow.byListChanges)
      ring->followListChanges(follow);
    else
      ring->queueOnRing(0, [follow](OneShotRing& r) { r.track(follow); });
  });
}

RingPresentation OneShotRing::presentation(const ScreenRect& ringRect, const RingLook& look) const {
  return RingPresentation{
      .ringRect = ringRect,
      .look = look,
      .drawsRing = armed_.drawsRing,
      .drawsCaption = armed_.drawsCaption,
      .caption = armed_.caption,
      .status = armed_.status,
      .anchorWindowNumber = shown_.anchorWindowNumber,
      .closeButton = armed_.drawsCaption && RingView::hasTitlebar(services_.settings, armed_.caption)};
}

void OneShotRing::show(const ScreenRect& target, const RingLook& look) {
  if (!armed_.drawsRing && !armed_.drawsCaption) return;
  const ScreenRect ringRect{target.x - armed_.padX, target.y - armed_.padY, target.width + 2 * armed_.padX,
                            target.height + 2 * armed_.padY};
  display_.show(presentation(ringRect, look));
  shown_.at = services_.wall.now();
  shown_.ringRect = ringRect;
  shown_.look = look;
  shown_.status = armed_.status;
  shown_.captionParked = false;
  shown_.unfocusedTicks = 0;
  if (!anchorClickGlobal_.isActive()) armAnchorReassert();
  watch_.ensure();
  // On the next turn the panels are pinned to the Space shown then and fade
  // in, unless something hides the ring already.
  services_.loop.async(weak_.bind([gen = generation_](OneShotRing& ring) {
    if (ring.generation_ != gen || !ring.display_.isShown()) return;
    ring.display_.settle(!ring.watch_.parked() && !ring.shown_.targetOffScreen);
    ring.reassertAnchor();
  }));
  armTimeout(look);
}

void OneShotRing::armTimeout(const RingLook& look) {
  timeout_.invalidate();
  const std::optional<double> seconds = ringTimeout(services_.settings, armed_.drawsCaption, look.style);
  if (!seconds || *seconds <= 0) return;
  timeout_ = services_.loop.addTimer(
      *seconds, false, weak_.bind([](OneShotRing& ring) { ring.dismiss(); }), LoopMode::Common);
}

}  // namespace gp
