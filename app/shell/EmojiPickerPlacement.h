#pragma once
// Where the emoji picker's panel goes for an anchor (screen points, y up):
// under the anchor with a 6-point gap, above it when that would leave the
// visible frame at the bottom, always 6 points inside the visible frame at
// the left, the right and the top. Without a screen: under the anchor as is.
#include <optional>

#include "platform/graphics/Geometry.h"

namespace gp {

inline constexpr double kPickerGap = 6;

Point emojiPickerOrigin(const Rect& anchor, Size panel, const std::optional<Rect>& visibleFrame);

}  // namespace gp
