#include "platform/ui/ColorSwatchView.h"

#include "platform/graphics/Painter.h"
#include "platform/ui/ColorPanel.h"

namespace gp {

namespace {
constexpr double kPadding = 12;
constexpr DynamicColor kRing{Color::white(0.1), Color::white(0.95)};
}  // namespace

ColorSwatchView::ColorSwatchView(ColorPanel& panel) : panel_(panel) {
  setFlipped(true);
  setDrawsContent(true);
  setAutoresizingMask(autoresizing::kWidthSizable | autoresizing::kHeightSizable);
}

Rect ColorSwatchView::swatchRect(int index) const {
  int count = static_cast<int>(panel_.swatches().size());
  if (index < 0 || index >= count) return {};
  int row = index / ColorPanel::kColumns, col = index % ColorPanel::kColumns;
  double s = ColorPanel::kSwatchSize;
  return Rect::make(kPadding + col * s, kPadding + row * s, s, s);
}

int ColorSwatchView::swatchAt(Point local) const {
  for (int i = 0; i < static_cast<int>(panel_.swatches().size()); ++i)
    if (swatchRect(i).contains(local)) return i;
  return -1;
}

void ColorSwatchView::pickAt(const Event& e, bool final) {
  int index = swatchAt(convertPointFrom(e.locationInHost, nullptr));
  if (index >= 0) panel_.userDidPick(panel_.swatches()[index], final);
}

void ColorSwatchView::mouseDown(const Event& e) { pickAt(e, false); }
void ColorSwatchView::mouseDragged(const Event& e) { pickAt(e, false); }
void ColorSwatchView::mouseUp(const Event& e) { pickAt(e, true); }

void ColorSwatchView::draw(Painter& painter, const Rect&) {
  for (int i = 0; i < static_cast<int>(panel_.swatches().size()); ++i) {
    Rect r = swatchRect(i).insetBy(3, 3);
    Color c = panel_.swatches()[i];
    painter.fill(Path::roundedRect(r, 4), c);
    if (c == panel_.color()) painter.stroke(Path::roundedRect(r.insetBy(-2, -2), 5), resolve(kRing), StrokeStyle{});
  }
}

}  // namespace gp
