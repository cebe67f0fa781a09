#pragma once
// Where toasts rest: stacked down from the top-right corner of the main
// screen's visible frame, 14 points in from its edges, the oldest at the
// top. A stack taller than the frame (a short screen, or one at a large
// scale) closes up so every toast stays on it, each newer one over the
// lower part of the one before. Windows of ours already in that corner push
// the stack down. Pure geometry in screen coordinates (y up).
#include <cstddef>
#include <optional>
#include <vector>

#include "platform/graphics/Geometry.h"

namespace gp::toastslots {

inline constexpr double kWidth = 356;
inline constexpr double kHeight = 78;
inline constexpr double kMargin = 14;   // to the visible frame's edges
inline constexpr double kSpacing = 10;  // between stacked toasts

// The part of the visible frame toasts rest in: all of it, but lowered below
// any window of ours in the toasts' corner (the status capsule standing in
// its own window where no tray shows it), `kSpacing` under it.
std::optional<Rect> roomBelow(const std::optional<Rect>& visibleFrame, const std::vector<Rect>& taken);

// The window origins of `count` slots; none without a screen.
std::vector<Point> restingOrigins(const std::optional<Rect>& visibleFrame, std::size_t count);

// Where a toast slides in from and out to: just past the right edge; without
// a screen, `fallbackX` (it stays where it is).
double offscreenX(const std::optional<Rect>& visibleFrame, double fallbackX);

}  // namespace gp::toastslots
