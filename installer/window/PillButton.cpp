/*
 * Draws a capsule button whose look follows its enabled, hover and pressed state. Setters and
 * mouse handlers record a change and ask for a redraw, and updateLayer derives the fill from what
 * was recorded. The title is styled earlier, when its text or the enabled state changes, because
 * its colour is part of the attributed string.
 */
#include "installer/window/PillButton.h"

#include "installer/window/Palette.h"
#include "platform/ui/LayoutConstraint.h"

namespace gp::installer {

Color towardWhite(Color c, double fraction) {
  // Covers the given share of the distance to 1: 0.27 at 0.12 becomes 0.27 + 0.73 × 0.12 = 0.3576,
  // while 1 stays 1.
  auto mix = [fraction](double v) { return v + (1 - v) * fraction; };
  return Color::rgb(mix(c.r), mix(c.g), mix(c.b), c.a);
}

PillButton::PillButton(std::string title) : plainTitle_(std::move(title)), fill_(icolor::kWorking) {
  layer()->name = "pill";
  setBordered(false);
  setButtonStyle(ButtonStyle::RegularSquare);
  setTranslatesAutoresizingMaskIntoConstraints(false);
  // Called directly because setTitle returns early for a title that plainTitle_ already holds.
  styleTitle();
  LayoutConstraint::activate({heightAnchor().equalTo(kHeight)});
}

void PillButton::setTitle(std::string title) {
  if (title == plainTitle_) return;
  plainTitle_ = std::move(title);
  styleTitle();
  setNeedsDisplay();
}

void PillButton::setFill(const DynamicColor& fill) {
  if (fill == fill_) return;
  fill_ = fill;
  setNeedsDisplay();
}

void PillButton::styleTitle() {
  titleEnabled_ = isEnabled();
  const Color white = Color::white(1, titleEnabled_ ? 1.0 : 0.75);
  setAttributedTitle(AttributedString(plainTitle_, TextStyle{roundedFont(13, FontWeight::Semibold), white}));
}

void PillButton::stateChanged() {
  Button::stateChanged();
  // The attributed title is rebuilt only if it was styled for the other enabled state; other
  // changes need just the redraw.
  if (titleEnabled_ != isEnabled()) styleTitle();
  setNeedsDisplay();
}

Size PillButton::intrinsicContentSize() const {
  return {Button::intrinsicContentSize().width + 2 * kSidePadding, kHeight};
}

void PillButton::updateTrackingAreas() {
  Button::updateTrackingAreas();
  // One area that follows the visible rectangle serves every later size.
  if (tracking_) return;
  tracking_ = true;
  addTrackingArea(std::make_shared<TrackingArea>(
      bounds(), tracking::kMouseEnteredAndExited | tracking::kActiveInActiveApp | tracking::kInVisibleRect));
}

void PillButton::mouseEntered(const Event&) {
  hovering_ = true;
  setNeedsDisplay();
}

void PillButton::mouseExited(const Event&) {
  hovering_ = false;
  setNeedsDisplay();
}

void PillButton::updateLayer() {
  Button::updateLayer();  // writes the title into its layer
  const Color base = isEnabled() ? resolve(fill_) : resolve(fill_).withAlpha(0.45);
  // hovering_ can still be true on a button disabled under the pointer, so the enabled state is
  // tested as well.
  layer()->backgroundColor = hovering_ && isEnabled() ? towardWhite(base, 0.12) : base;
  layer()->cornerRadius = bounds().height() / 2;
  layer()->cornerCurve = CornerCurve::Continuous;
  // The title's own colour carries the disabled look; only a press dims it.
  if (auto title = layer()->sublayerNamed("title")) title->opacity = isHighlighted() ? 0.7 : 1;
}

}  // namespace gp::installer
