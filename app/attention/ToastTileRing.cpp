#include "app/attention/ToastTileRing.h"

#include "app/settings/Status.h"

namespace gp {

ToastTileRing::ToastTileRing(WidgetContext& ctx, TileRingMaker maker) : ctx_(ctx), maker_(std::move(maker)) {
  layer()->name = "tileRing";
}

ToastTileRing::~ToastTileRing() { replayTimer_.invalidate(); }

Rect ToastTileRing::frameAround(const View& tile) { return tile.frame().insetBy(-kMargin, -kMargin); }

void ToastTileRing::configure(SessionStatus status) {
  status_ = status;
  replay();
}

void ToastTileRing::stop() {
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
  std::weak_ptr<bool> alive = alive_;
  replayTimer_ = ctx_.loop().addTimer(pass.lifetime + kReplayPause, false, [this, alive] {
    if (!alive.expired()) replay();
  }, LoopMode::Default);
}

}  // namespace gp
