/*
 * Computes the panel's lower-left corner in one pass; the steps run in order, so a later clamp
 * overrides an earlier one.
 */
#include "app/shell/EmojiPickerPlacement.h"

#include <algorithm>

namespace gp {

Point emojiPickerOrigin(const Rect& anchor, Size panel, const std::optional<Rect>& visibleFrame) {
  double x = anchor.minX();
  double y = anchor.minY() - panel.height - kPickerGap;
  if (!visibleFrame) return {x, y};
  const Rect& v = *visibleFrame;
  x = std::max(x, v.minX() + kPickerGap);
  if (y < v.minY() + kPickerGap) y = anchor.maxY() + kPickerGap;
  // A panel too wide for the frame therefore overhangs on the left.
  x = std::min(x, v.maxX() - panel.width - kPickerGap);
  // After a flip above, this may push the panel back down over the anchor.
  y = std::min(y, v.maxY() - panel.height - kPickerGap);
  return {x, y};
}

}  // namespace gp
