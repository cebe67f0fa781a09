#pragma once
// Where the parts of a ring caption go, from the view's bounds B, its margin
// m and the measured text widths; pure, so every style's geometry can be
// checked without drawing. With r = B inset by m and avail = r.width − 8:
//
// - the pill styles (outline-dot, accent-rule, segmented) put a pill 22
//   points high, centred over the view, its bottom 1 point above r; it is
//   never wider than avail;
// - the title bar fills the top 32 points inside r and keeps 64 points (plus
//   the badge) free for the close button, whose glyph sits 16 points in from
//   r's right edge.
//
// The pill goes above r, or (`CaptionPlace`) just inside r's top edge or
// under r, where the ring's screen has no room above it.
//
// Text widths are cut to the room there is and never below 0, so a narrow
// target gives empty texts rather than negative frames. A ring 90 points
// wide or less gets no caption.
#include <optional>

#include "app/settings/AppSettings.h"
#include "platform/graphics/Geometry.h"

namespace gp {

using CaptionStyle = AppSettings::CaptionStyle;

// What the caption's texts measure, in points.
struct CaptionMeasures {
  double text = 0;     // the whole line (outline-dot, accent-rule, title bar)
  double project = 0;  // segmented: the project alone
  double task = 0;     // segmented: the task alone
  double glyph = 0;    // title bar: the close glyph
  // Line heights (ascender − descender, rounded up) of the regular system
  // font at 12, 13 and 14 points: the text rows are centred with them.
  double line12 = 15, line13 = 16, line14 = 17;
};

struct CaptionLayout {
  CaptionStyle style = CaptionStyle::hidden;
  // The pill (or the segmented container, or the title bar), in the view.
  Rect container;
  // The rest in the container's coordinates (segmented: the project text and
  // badge in the left segment, the task text in the right one).
  std::optional<Rect> mark;  // outline-dot's dot, accent-rule's rule
  std::optional<Rect> badge;
  Rect text;
  std::optional<Rect> left, right;  // segmented
  std::optional<Rect> taskText;     // segmented, in the right segment
  std::optional<Rect> glyph;        // title bar's close glyph
};

enum class CaptionPlace { above, inside, below };

inline constexpr double kCaptionPillHeight = 22;
inline constexpr double kCaptionTitlebarHeight = 32;
inline constexpr double kCaptionMinRingWidth = 90;

// None when the style is hidden or the ring is too narrow.
std::optional<CaptionLayout> layoutCaption(CaptionStyle style, const Rect& bounds, double margin, bool hasIcon,
                                           bool hasTask, const CaptionMeasures& m,
                                           CaptionPlace place = CaptionPlace::above);

// A single line of `lineHeight` centred in a row `height` high: the frame's
// x and y rounded half away from zero, its height the line's.
Rect alignVertically(const Rect& frame, double lineHeight, double height);

}  // namespace gp
