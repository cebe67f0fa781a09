/*
 * Lays the panel's recent colours out in a row of square cells and sends the chosen one to
 * userDidPick. The colours stay in the panel; the view holds just the keyboard cursor, which a
 * mouse pick also moves. Drawing, hit testing and picking share the same indices, with swatchRect
 * as the one source of the layout.
 */
#include "platform/ui/ColorSwatchView.h"

#include <algorithm>

#include "platform/graphics/Painter.h"
#include "platform/ui/ColorPanel.h"

namespace gp {

namespace {
constexpr DynamicColor kRing{Color::white(0.1), Color::white(0.95)};
}  // namespace

ColorSwatchView::ColorSwatchView(ColorPanel& panel) : ColorPanelPart(panel) {}

Rect ColorSwatchView::swatchRect(int index) const {
  const int count = static_cast<int>(panel_.swatches().size());
  if (index < 0 || index >= count) return {};
  const double s = ColorPanel::kSwatchSize;
  // Cells touch with no gap: index 2 covers x 64 to 96.
  return Rect::make(index * s, 0, s, s);
}

int ColorSwatchView::swatchAt(Point local) const {
  for (int i = 0; i < static_cast<int>(panel_.swatches().size()); ++i)
    if (swatchRect(i).contains(local)) return i;
  return -1;
}

void ColorSwatchView::pickAt(Point local, bool final) {
  const int index = swatchAt(local);
  if (index < 0) return;
  cursor_ = index;
  // A pick does not reorder the row, as the panel updates it when it goes out, so indices hold
  // through a drag.
  panel_.userDidPick(panel_.swatches()[index], final);
}

void ColorSwatchView::keyDown(const Event& e) {
  const int count = static_cast<int>(panel_.swatches().size());
  const bool plain = !(e.modifiers & (modifier::kCommand | modifier::kControl | modifier::kOption));
  // An empty row must not get past here: count - 1 would be -1, below the clamp's lower bound and
  // no valid index.
  if (plain && count > 0) {
    switch (e.keyCode) {
      case keycode::kLeftArrow:
      case keycode::kRightArrow:
        // Moves the cursor without picking, and stops at the ends of the row.
        cursor_ = std::clamp(cursor_ + (e.keyCode == keycode::kLeftArrow ? -1 : 1), 0, count - 1);
        setNeedsDisplay();
        return;
      case keycode::kReturn:
      case keycode::kKeypadEnter:
      case keycode::kSpace:
        cursor_ = std::min(cursor_, count - 1);
        panel_.userDidPick(panel_.swatches()[cursor_], true);
        return;
      default: break;
    }
  }
  View::keyDown(e);
}

void ColorSwatchView::draw(Painter& painter, const Rect&) {
  const bool keyboard = hasKeyboard();
  for (int i = 0; i < static_cast<int>(panel_.swatches().size()); ++i) {
    const Rect cell = swatchRect(i);
    // A cell of 32 leaves a swatch of 22; the ring for the current colour is 26 wide, so it fits
    // inside the focus ring at the cell's edge.
    const Rect r = cell.insetBy(5, 5);
    const Color c = panel_.swatches()[i];
    painter.fill(Path::roundedRect(r, 4), c);
    painter.stroke(Path::roundedRect(r, 4), Color::white(0, 0.15), StrokeStyle{});
    if (c == panel_.color()) painter.stroke(Path::roundedRect(r.insetBy(-2, -2), 5), resolve(kRing), StrokeStyle{});
    if (keyboard && i == cursor_) strokeFocusRing(painter, cell, 6);
  }
}

}  // namespace gp
