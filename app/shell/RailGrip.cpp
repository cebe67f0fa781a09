/*
 * Draws one slim bar as a sublayer and sizes it in the display pass. The setters only store the
 * colour, the grown state and whether to animate, then ask for display. updateLayer() turns these
 * into the bar's bounds and position.
 */
#include "app/shell/RailGrip.h"

#include "app/widgets/LayerWriter.h"
#include "platform/graphics/AnimationKeyPaths.h"

namespace gp {

RailGrip::RailGrip(WidgetContext& ctx, double barHeight) : ctx_(ctx), bar_(Layer::create()), baseH_(barHeight) {
  bar_->name = "bar";
  bar_->cornerRadius = kCornerRadius;
  layer()->addSublayer(bar_);
}

void RailGrip::setColor(const DynamicColor& color) {
  color_ = color;
  setNeedsDisplay();
}

void RailGrip::setHovered(bool on, bool animated) {
  // A repeated call with the same state asks for no display, so a growth under way runs on.
  if (on == grown_) return;
  grown_ = on;
  animateNext_ = animated;
  setNeedsDisplay();
}

void RailGrip::updateLayer() {
  bar_->backgroundColor = resolve(color_);
  const Size size = bounds().size;
  const double h = grown_ ? baseH_ * kGrowth : baseH_;
  const Rect frame = Rect::make((size.width - kBarWidth) / 2, (size.height - h) / 2, kBarWidth, h);
  auto write = [&](LayerWriter& w) {
    w.set(bar_, keypath::kBounds, Rect::ofSize(frame.size));
    w.set(bar_, keypath::kPosition, frame.center());
  };
  if (animateNext_) {
    // Spent here, so that a later pass, say for a new colour, does not animate again.
    animateNext_ = false;
    LayerWriter writer(ctx_.transactions(), kDuration, TimingFunction::easeOut());
    write(writer);
  } else {
    // A growth still under way gives way to the new height at once.
    bar_->removeAnimation(keypath::kBounds);
    bar_->removeAnimation(keypath::kPosition);
    LayerWriter writer;
    write(writer);
  }
}

void RailGrip::resetCursorRects() { addCursorRect(bounds(), CursorKind::OpenHand); }

}  // namespace gp
