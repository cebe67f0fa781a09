/*
 * Turns pointer reports into one hovered index and marks the view when that index changes; the
 * latch filters every move before the chart is asked for an item.
 */
#include "app/statswindow/HoverChart.h"

#include <memory>

#include "platform/ui/TrackingArea.h"

namespace gp {

void HoverChart::updateTrackingAreas() {
  View::updateTrackingAreas();
  // The area is asked to follow the visible rectangle, so it is added once and not rebuilt on
  // later calls.
  if (tracking_) return;
  tracking_ = true;
  addTrackingArea(std::make_shared<TrackingArea>(bounds(), tracking::kMouseEnteredAndExited | tracking::kMouseMoved |
                                                               tracking::kActiveAlways | tracking::kInVisibleRect));
}

void HoverChart::mouseMoved(const Event& e) {
  const Point p = convertPointFrom(e.locationInHost, nullptr);
  if (latch_.moved(p)) setHover(itemAt(p));
}

void HoverChart::mouseExited(const Event&) {
  latch_.left();
  setHover(std::nullopt);
}

void HoverChart::setHover(std::optional<std::size_t> hover) {
  if (hover == hover_) return;
  const auto before = hover_;
  hover_ = hover;
  hoverDidChange(before);
}

void HoverChart::hoverDidChange(std::optional<std::size_t>) { setNeedsDisplay(); }

void HoverChart::dropHover() {
  // Held even when nothing hovers, since new data may put an item under a resting pointer.
  latch_.hold();
  // Only a tip that showed needs drawing away: a refresh with nothing new
  // must leave the window still.
  if (!hover_) return;
  hover_.reset();
  setNeedsDisplay();
}

}  // namespace gp
