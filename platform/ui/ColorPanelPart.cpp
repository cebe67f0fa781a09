/*
 * Turns mouse events into pickAt calls for the panel's parts, which supply the picking itself.
 * Press and drag pass final as false and the release passes true, each with the point converted to
 * the part's own coordinates. The same base tracks the keyboard focus and draws its ring.
 */
#include "platform/ui/ColorPanelPart.h"

#include "platform/ui/SystemColors.h"
#include "platform/ui/ViewHost.h"

namespace gp {

ColorPanelPart::ColorPanelPart(ColorPanel& panel) : panel_(panel) {
  setFlipped(true);
  setDrawsContent(true);
}

bool ColorPanelPart::becomeFirstResponder() {
  // Gaining or losing the keyboard changes whether the ring is drawn, so both need a redraw.
  setNeedsDisplay();
  return true;
}

bool ColorPanelPart::resignFirstResponder() {
  setNeedsDisplay();
  return true;
}

void ColorPanelPart::mouseDown(const Event& e) {
  if (host()) host()->makeFirstResponder(this);
  pickAt(convertPointFrom(e.locationInHost, nullptr), false);
}
void ColorPanelPart::mouseDragged(const Event& e) { pickAt(convertPointFrom(e.locationInHost, nullptr), false); }
void ColorPanelPart::mouseUp(const Event& e) { pickAt(convertPointFrom(e.locationInHost, nullptr), true); }

ColorPanelPart::ArrowStep ColorPanelPart::arrowStep(const Event& e) {
  // An empty step makes the area and the strip pass the key on to View::keyDown.
  if (e.modifiers & (modifier::kCommand | modifier::kControl)) return {};
  const int n = (e.modifiers & modifier::kShift) ? 10 : 1;
  switch (e.keyCode) {
    case keycode::kLeftArrow: return {-n, 0};
    case keycode::kRightArrow: return {n, 0};
    case keycode::kUpArrow: return {0, n};
    case keycode::kDownArrow: return {0, -n};
    default: return {};
  }
}

bool ColorPanelPart::hasKeyboard() const { return host() && host()->firstResponder() == this; }

void ColorPanelPart::strokeFocusRing(Painter& painter, const Rect& around, double radius) const {
  if (!hasKeyboard()) return;
  StrokeStyle style;
  style.lineWidth = 2;
  painter.stroke(Path::roundedRect(around.insetBy(1, 1), radius), resolve(colors::kControlAccent), style);
}

}  // namespace gp
