/*
 * Plays a flash in two steps: flash() turns the target's rectangle into a path in this view's
 * space and stores it, and updateLayer() takes it out at the next display and animates the ring. A
 * second request before that display replaces the first.
 */
#include "app/settingswindow/PreviewFlashOverlay.h"

#include <algorithm>

#include "app/settings/Status.h"
#include "app/widgets/AnimationHelpers.h"
#include "platform/graphics/AnimationKeyPaths.h"

namespace gp {

PreviewFlashOverlay::PreviewFlashOverlay(WidgetContext& ctx) : ctx_(ctx), ring_(ShapeLayer::create()) {
  setFlipped(true);
  layer()->name = "flashOverlay";
  ring_->name = "flashRing";
  ring_->fillColor = Color::clear();
  ring_->opacity = 0;
  ring_->lineWidth = 0;
  layer()->addSublayer(ring_);
}

void PreviewFlashOverlay::flash(View& target, double radius) {
  if (!target.host() || !host()) return;
  const Rect r = target.convertRectTo(target.bounds(), this);
  if (r.width() <= 1 || r.height() <= 1) return;
  // At most half the height, then grown with the path: a part 10 high with radius 6 gets 5 + 3.5 =
  // 8.5.
  const double corner = std::min(r.height() * 0.5, radius);
  pending_ = Pending{r.insetBy(-kGrow, -kGrow), corner + kGrow};
  setNeedsDisplay();
}

void PreviewFlashOverlay::updateLayer() {
  if (!pending_) return;
  const Pending p = *pending_;
  // Taken out before playing, so a later display pass does not repeat the flash.
  pending_.reset();
  ring_->removeAllAnimations();
  ring_->strokeColor = resolve(Status::accent(SessionStatus::working, ctx_.settings()));
  // Placed at once: only the flash itself animates.
  ring_->setFrame(bounds());
  ring_->path = Path::roundedRect(p.around, p.corner);
  AnimationGroup group;
  group.add(anim::basic(keypath::kLineWidth, 0.0, kSpread)).add(anim::basic(keypath::kOpacity, 0.9, 0.0));
  group.duration = kDuration;
  group.timingFunction = TimingFunction::easeOut();
  ctx_.transactions().addAnimation(ring_, group, "flash");
}

}  // namespace gp
