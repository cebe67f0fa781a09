/*
 * Plays one pass of the ring at a time and keeps the loop going with a one-shot timer that each
 * pass sets anew. configure() only raises a flag, updateLayer() turns it into replay(), and stop()
 * clears flag, timer and ring together.
 */
#include "app/attention/ToastTileRing.h"

#include <utility>

#include "app/settings/Status.h"

namespace gp {

ToastTileRing::ToastTileRing(WidgetContext& ctx, TileRingMaker maker) : ctx_(ctx), maker_(std::move(maker)) {
  layer()->name = "tileRing";
}

ToastTileRing::~ToastTileRing() { replayTimer_.invalidate(); }

void ToastTileRing::configure(SessionStatus status) {
  status_ = status;
  configured_ = true;
  setNeedsDisplay();
}

void ToastTileRing::updateLayer() {
  // Clearing the flag as it is read lets later layer updates leave a running ring alone.
  if (std::exchange(configured_, false)) replay();
}

void ToastTileRing::stop() {
  configured_ = false;
  replayTimer_.invalidate();
  replayTimer_ = {};
  if (ring_) ring_->removeFromSuperview();
  ring_.reset();
}

void ToastTileRing::replay() {
  stop();
  const AppSettings& settings = ctx_.settings();
  const AppSettings::RingStyle style = settings.ringStyle(status_);
  if (!settings.notifHighlightEnabled() || style == AppSettings::RingStyle::off || !maker_) return;
  TileRingPass pass = maker_(bounds(), kMargin, Status::accent(status_, settings), style);
  if (!pass.view) return;
  ring_ = std::move(pass.view);
  addSubview(ring_);
  // Where no animation frame is ever shown (headless) the replays would only
  // wake the app: the first pass stays, the loop does not.
  if (!ctx_.application().showsAnimationFrames()) return;
  // A pass of 1.2 s is replaced after 1.6 s; replay() removes the old ring first.
  replayTimer_ = ctx_.loop().addTimer(pass.lifetime + kReplayPause, false,
                                      weak_.bind([](ToastTileRing& ring) { ring.replay(); }), LoopMode::Default);
}

}  // namespace gp
