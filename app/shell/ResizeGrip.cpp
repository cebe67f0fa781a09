/*
 * Reports a drag on the corner grip through onBegin and onDrag, and draws its two lines.
 */
#include "app/shell/ResizeGrip.h"

#include "platform/graphics/ShapeLayer.h"
#include "platform/ui/SystemColors.h"
#include "platform/ui/ViewHost.h"

namespace gp {

namespace {
// Screen points keep the distance right when the resize moves the view under the pointer.
Point onScreen(const Event& e) { return e.host ? e.host->convertToScreen(e.locationInHost) : e.locationInHost; }
}  // namespace

ResizeGrip::ResizeGrip() {
  layer()->name = "grip";
  auto lines = ShapeLayer::create();
  lines->name = "gripLines";
  layer()->addSublayer(lines);
  setFrameSize({kSize, kSize});
}

void ResizeGrip::mouseDown(const Event& e) {
  startMouse_ = onScreen(e);
  if (onBegin) onBegin();
}

void ResizeGrip::mouseDragged(const Event& e) {
  // The distance is counted from the press, not from the previous step: from (100, 200) to (130,
  // 180) reports dx 30, dy 20.
  const Point p = onScreen(e);
  // Screen y grows upwards: dragging down lengthens the list.
  if (onDrag) onDrag(p.x - startMouse_.x, startMouse_.y - p.y);
}

void ResizeGrip::resetCursorRects() { addCursorRect(bounds(), CursorKind::ResizeDiagonalDown); }

void ResizeGrip::updateLayer() {
  // Relies on the constructor having added the ShapeLayer as the first sublayer; the cast is
  // unchecked.
  auto& lines = static_cast<ShapeLayer&>(*layer()->sublayers().front());
  const Size s = bounds().size;
  lines.setFrame(Rect::ofSize(s));
  // Two short diagonals in the bottom-right corner (y up: the corner is at y 0).
  Path path;
  path.moveTo({s.width - 4, 3});
  path.lineTo({s.width - 3, 4});
  path.moveTo({s.width - 9, 3});
  path.lineTo({s.width - 3, 9});
  lines.path = path;
  lines.fillColor = Color::clear();
  lines.strokeColor = resolve(colors::kTertiaryLabel);
  lines.lineWidth = 1.2;
  lines.lineCap = LineCap::Round;
}

}  // namespace gp
