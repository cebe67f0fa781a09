/*
 * Draws a disc layer under a chevron view and keeps two independent states. The collapsed state
 * picks the chevron's symbol. The hover state, set as the pointer enters and leaves, tints the
 * chevron and requests a display, which then picks the disc's colours from the current settings.
 */
#include "app/widgets/DiscButton.h"

#include "app/settings/Theme.h"
#include "platform/ui/SystemColors.h"
#include "platform/ui/TrackingArea.h"

namespace gp {

DiscButton::DiscButton(WidgetContext& ctx)
    : View(Rect::make(0, 0, kSize, kSize)), ctx_(ctx), disc_(Layer::create()),
      chevron_(std::make_shared<SymbolView>("chevron.down", 12, FontWeight::Bold, colors::kSecondaryLabel)) {
  disc_->name = "disc";
  disc_->cornerCurve = CornerCurve::Continuous;
  disc_->borderWidth = 1;
  layer()->addSublayer(disc_);
  chevron_->layer()->name = "chevron";
  addSubview(chevron_);
}

void DiscButton::configure(bool collapsed) {
  // The view starts expanded with the down chevron, so a first call with false rightly changes
  // nothing.
  if (collapsed == collapsed_) return;
  collapsed_ = collapsed;
  chevron_->setSymbol(collapsed ? "chevron.right" : "chevron.down");
}

void DiscButton::setHovering(bool on) {
  hovering_ = on;
  chevron_->setTint(on ? colors::kLabel : colors::kSecondaryLabel);
  setNeedsDisplay();
}

void DiscButton::layout() {
  View::layout();
  const Size size = bounds().size;
  // Centres the chevron: in a 25-point view its origin is at (25 - 13) / 2 = 6 on both axes.
  chevron_->setFrame(Rect::make((size.width - kChevron) / 2, (size.height - kChevron) / 2, kChevron, kChevron));
}

void DiscButton::updateLayer() {
  const AppSettings& s = ctx_.settings();
  disc_->setFrame(Rect::ofSize(bounds().size));
  // Half the width makes a circle only while the view is square, as it is at its intrinsic size.
  disc_->cornerRadius = bounds().size.width / 2;
  disc_->backgroundColor = resolve(hovering_ ? Theme::cardFillHover(s) : Theme::cardFill(s));
  disc_->borderColor = resolve(hovering_ ? Theme::hairlineHover(s) : Theme::hairline(s));
}

void DiscButton::updateTrackingAreas() {
  View::updateTrackingAreas();
  // This method can run many times. The area follows the visible rect by itself, so one is enough,
  // and more would report each crossing repeatedly.
  if (trackingInstalled_) return;
  trackingInstalled_ = true;
  addTrackingArea(std::make_shared<TrackingArea>(
      bounds(), tracking::kMouseEnteredAndExited | tracking::kActiveAlways | tracking::kInVisibleRect));
}

void DiscButton::mouseEntered(const Event&) { setHovering(true); }
void DiscButton::mouseExited(const Event&) { setHovering(false); }

void DiscButton::resetCursorRects() { addCursorRect(bounds(), CursorKind::PointingHand); }

}  // namespace gp
