/*
 * Draws a disc and a cross that show only under the pointer, and reports clicks. The tracking area
 * drives mouseEntered and mouseExited, which flip hovered_ and ask for a redraw; updateLayer then
 * sets the geometry and visibility of both sublayers from that flag and the bounds. The
 * constructor gives them no frames, so they depend on updateLayer having run.
 */
#include "app/focusring/RingCloseButtonView.h"

#include <cmath>

#include "platform/graphics/ShapeLayer.h"
#include "platform/graphics/TextLayer.h"
#include "platform/ui/Event.h"
#include "platform/ui/TextMeasure.h"

namespace gp {

namespace {
constexpr FontDescriptor kGlyphFont = FontDescriptor::system(13, FontWeight::Medium);
}

RingCloseButtonView::RingCloseButtonView(const Rect& frame)
    : View(frame), disc_(ShapeLayer::create()), glyph_(TextLayer::create()) {
  layer()->name = "closeButton";
  disc_->name = "disc";
  disc_->fillColor = Color::white(0.32);
  glyph_->name = "glyph";
  glyph_->string = "\u2715";
  glyph_->font = kGlyphFont;
  glyph_->foregroundColor = Color::white(1);
  layer()->addSublayer(disc_);
  layer()->addSublayer(glyph_);
}

void RingCloseButtonView::updateTrackingAreas() {
  View::updateTrackingAreas();
  // One area over the bounds, active even while the app is not.
  const auto& areas = trackingAreas();
  if (areas.size() == 1 && areas.front()->rect() == bounds()) return;
  // Loops over a copy, because removing an area changes the list being walked.
  for (const auto& area : std::vector(areas)) removeTrackingArea(area.get());
  addTrackingArea(std::make_shared<TrackingArea>(bounds(), tracking::kMouseEnteredAndExited | tracking::kActiveAlways));
}

void RingCloseButtonView::mouseEntered(const Event&) {
  hovered_ = true;
  setNeedsDisplay();
}

void RingCloseButtonView::mouseExited(const Event&) {
  hovered_ = false;
  setNeedsDisplay();
}

// The press is the button's own; only its release decides.
void RingCloseButtonView::mouseDown(const Event&) {}

void RingCloseButtonView::mouseUp(const Event& e) {
  // The bounds are in the view's own coordinates, so the release point is converted before the
  // test.
  const Point p = convertPointFrom(e.locationInHost, nullptr);
  if (bounds().contains(p) && onClick) onClick();
}

void RingCloseButtonView::updateLayer() {
  const Rect b = bounds();
  disc_->setFrame(b);
  // The path is relative to the disc's own frame, so it starts at zero whatever the origin of the
  // bounds.
  disc_->path = Path::ellipse(Rect::ofSize(b.size));
  const Size text = measureText(glyph_->string, kGlyphFont).size;
  glyph_->setFrame(Rect::make(std::round((b.width() - text.width) / 2), std::round((b.height() - text.height) / 2),
                              text.width, text.height));
  // Nothing shows until the pointer is over it: the bar's glyph shows through.
  disc_->hidden = !hovered_;
  glyph_->hidden = !hovered_;
}

}  // namespace gp
