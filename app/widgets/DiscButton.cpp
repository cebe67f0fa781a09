#include "app/widgets/DiscButton.h"

#include "app/settings/Theme.h"
#include "platform/graphics/SymbolCatalog.h"
#include "platform/ui/SystemColors.h"
#include "platform/ui/TrackingArea.h"

namespace gp {

DiscButton::DiscButton(WidgetContext& ctx)
    : View(Rect::make(0, 0, kSize, kSize)), ctx_(ctx), disc_(Layer::create()), chevron_(Layer::create()) {
  setNeedsLayout();
  disc_->name = "disc";
  disc_->cornerRadius = kSize / 2;
  disc_->cornerCurve = CornerCurve::Continuous;
  disc_->borderWidth = 1;
  chevron_->name = "chevron";
  chevron_->contentsGravity = ContentsGravity::ResizeAspect;
  layer()->addSublayer(disc_);
  layer()->addSublayer(chevron_);
  applyLook();
}

void DiscButton::configure(bool collapsed) {
  if (collapsed == collapsed_) return;
  collapsed_ = collapsed;
  drawChevron();
}

void DiscButton::applyLook() {
  const AppSettings& s = ctx_.settings();
  disc_->backgroundColor = resolve(hovering_ ? Theme::cardFillHover(s) : Theme::cardFill(s));
  disc_->borderColor = resolve(hovering_ ? Theme::hairlineHover(s) : Theme::hairline(s));
  drawChevron();
}

void DiscButton::drawChevron() {
  const Color tint = resolve(hovering_ ? colors::kLabel : colors::kSecondaryLabel);
  const double scale = backingScale();
  auto image = SymbolCatalog::standard().image(collapsed_ ? "chevron.right" : "chevron.down",
                                               {12, FontWeight::Bold}, scale, tint);
  if (!image) return;  // keeps what it showed
  chevron_->contents = std::make_shared<const Image>(std::move(*image));
  chevron_->contentsScale = scale;
  ++draws_;
}

void DiscButton::layout() {
  View::layout();
  const Size size = bounds().size;
  disc_->setFrame(Rect::ofSize(size));
  chevron_->setFrame(Rect::make((size.width - kChevron) / 2, (size.height - kChevron) / 2, kChevron, kChevron));
  drawChevron();
}

void DiscButton::updateTrackingAreas() {
  View::updateTrackingAreas();
  if (trackingInstalled_) return;
  trackingInstalled_ = true;
  addTrackingArea(std::make_shared<TrackingArea>(
      bounds(), tracking::kMouseEnteredAndExited | tracking::kActiveAlways | tracking::kInVisibleRect));
}

void DiscButton::mouseEntered(const Event&) {
  hovering_ = true;
  applyLook();
}

void DiscButton::mouseExited(const Event&) {
  hovering_ = false;
  applyLook();
}

void DiscButton::resetCursorRects() { addCursorRect(bounds(), CursorKind::PointingHand); }

void DiscButton::viewDidChangeEffectiveAppearance() {
  View::viewDidChangeEffectiveAppearance();
  applyLook();
}

void DiscButton::viewDidMoveToHost() {
  View::viewDidMoveToHost();
  // Another window may draw at another scale.
  if (host() && chevron_->contentsScale != backingScale()) drawChevron();
}

}  // namespace gp
