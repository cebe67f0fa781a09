/*
 * Shows one text through two labels, the second standing in for the first as it slides out.
 * Setters only store state and ask for a new pass; layout() places both labels and decides whether
 * to scroll, and updateLayer() then brings the animations in line with that decision.
 */
#include "app/shell/MarqueeLabel.h"

#include "app/widgets/AnimationHelpers.h"
#include "platform/graphics/AnimationKeyPaths.h"

namespace gp {

MarqueeLabel::MarqueeLabel(WidgetContext& ctx)
    : ctx_(ctx), field_(std::make_shared<Label>()), clone_(std::make_shared<Label>()) {
  layer()->masksToBounds = true;  // the text is cut at the edges while it slides
  for (const auto& l : {field_, clone_}) {
    l->setTruncation(TruncationMode::None);
    l->setMaximumNumberOfLines(1);
    addSubview(l);
  }
  field_->layer()->name = "marqueeText";
  clone_->layer()->name = "marqueeCopy";
  clone_->setHidden(true);
  // Low priorities let neighbouring views take width from this label, which can cut its text or
  // scroll it.
  setContentHuggingPriority(250, LayoutAxis::Horizontal);
  setContentCompressionResistancePriority(250, LayoutAxis::Horizontal);
}

void MarqueeLabel::setFont(const FontDescriptor& font) {
  field_->setFont(font);
  clone_->setFont(font);
  invalidateIntrinsicContentSize();
  setNeedsLayout();
}

void MarqueeLabel::setAttributedText(AttributedString text) {
  if (text == text_) return;
  text_ = std::move(text);
  field_->setAttributedText(text_);
  clone_->setAttributedText(text_);
  // Kept until the next updateLayer(), which drops the running loop and starts one for the new
  // text's width.
  restart_ = true;
  invalidateIntrinsicContentSize();
  setNeedsLayout();
  setNeedsDisplay();
}

void MarqueeLabel::setHovered(bool on) {
  if (on == hovering_) return;
  hovering_ = on;
  setNeedsLayout();
}

Size MarqueeLabel::intrinsicContentSize() const {
  return {kNoIntrinsicMetric, field_->intrinsicContentSize().height};
}

void MarqueeLabel::layout() {
  View::layout();
  const Size size = bounds().size;
  const Size text = field_->intrinsicContentSize();
  const double y = (size.height - text.height) / 2;
  field_->setFrame(Rect::make(0, y, text.width, text.height));
  clone_->setFrame(Rect::make(text.width + kGap, y, text.width, text.height));
  // A text of 200 in a width of 150 scrolls; one of 150.5 does not, so rounding alone starts
  // nothing.
  const bool scrolling = hovering_ && text.width - size.width > 1;
  clone_->setHidden(!scrolling);
  if (scrolling != scrolling_) {
    scrolling_ = scrolling;
    setNeedsDisplay();
  }
}

void MarqueeLabel::updateLayer() {
  const bool running = field_->layer()->animation(kAnimationKey) != nullptr;
  if (running && (!scrolling_ || restart_)) {
    field_->layer()->removeAnimation(kAnimationKey);
    clone_->layer()->removeAnimation(kAnimationKey);
  }
  restart_ = false;
  // A loop still running at this point is left alone, so repeated redraws do not make the text
  // jump back.
  if (!scrolling_ || field_->layer()->animation(kAnimationKey)) return;
  // One turn covers the text and the gap: a text 200 wide slides 244 points in about 5.8 seconds.
  // Both labels get the same slide, which keeps their distance fixed.
  const double d = field_->frame().size.width + kGap;
  BasicAnimation slide = anim::basic(keypath::kTransformTranslationX, 0.0, -d, d / kSpeed);
  slide.repeatCount = kRepeatForever;
  slide.framesPerSecond = anim::kSlideFrames;
  slide.timingFunction = TimingFunction::linear();
  ctx_.transactions().addAnimation(field_->layer(), slide, kAnimationKey);
  ctx_.transactions().addAnimation(clone_->layer(), slide, kAnimationKey);
}

}  // namespace gp
