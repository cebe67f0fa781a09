#pragma once
// The ring the colour panel's parts draw around themselves while they have
// the keyboard.
#include "platform/graphics/Painter.h"
#include "platform/ui/SystemColors.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewHost.h"

namespace gp::colorpanel {

inline bool hasKeyboard(const View& view) { return view.host() && view.host()->firstResponder() == &view; }

inline void strokeFocusRing(Painter& painter, const View& view, const Rect& around, double radius) {
  if (!hasKeyboard(view)) return;
  StrokeStyle style;
  style.lineWidth = 2;
  painter.stroke(Path::roundedRect(around.insetBy(1, 1), radius), view.resolve(colors::kControlAccent), style);
}

// Arrow keys as a step: -1, 0 or +1 along each axis (up is +1); Shift makes it ten.
struct ArrowStep {
  int dx = 0;
  int dy = 0;
  bool any() const { return dx != 0 || dy != 0; }
};
inline ArrowStep arrowStep(const Event& e) {
  const int n = (e.modifiers & modifier::kShift) ? 10 : 1;
  switch (e.keyCode) {
    case keycode::kLeftArrow: return {-n, 0};
    case keycode::kRightArrow: return {n, 0};
    case keycode::kUpArrow: return {0, n};
    case keycode::kDownArrow: return {0, -n};
    default: return {};
  }
}

}  // namespace gp::colorpanel
