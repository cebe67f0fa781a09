#pragma once
// A label centred vertically inside a capsule with fixed side padding: the
// geometry shared by the status capsule, agent tags and tinted chips.
#include <algorithm>

#include "platform/ui/Label.h"

namespace gp::padded {

// The label's natural width plus the padding on both sides, at `height`.
inline Size size(const Label& label, double hPad, double height) {
  return {label.intrinsicContentSize().width + 2 * hPad, height};
}

// Places the label inside `bounds` and returns the capsule's corner radius.
inline double place(Label& label, Size bounds, double hPad) {
  const double h = label.intrinsicContentSize().height;
  label.setFrame(Rect::make(hPad, (bounds.height - h) / 2, std::max(0.0, bounds.width - 2 * hPad), h));
  return bounds.height / 2;
}

}  // namespace gp::padded
