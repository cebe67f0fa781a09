/*
 * Turns a style, the view's bounds and the measured texts into frames, with y growing upwards.
 * layoutCaption insets the bounds to get the ring rectangle, turns away narrow rings and calls one
 * function per style. Each of them first takes fixed parts and padding off the room, cuts the
 * texts to what is left, then sizes or centres the rest around them. Nothing is stored between
 * calls.
 */
#include "app/focusring/RingCaptionLayout.h"

#include <algorithm>
#include <cmath>

namespace gp {

namespace {

// The badge's width plus a 7-point gap: 15 + 7 in a pill, 19 + 7 in the title bar.
constexpr double kPillBadgeRoom = 22;
constexpr double kBarBadgeRoom = 26;
// As the title is centred, a full one leaves half of this, 32 points, at each end; the close
// button needs 22 + 5 = 27 of it.
constexpr double kBarCloseRoom = 64;
constexpr double kCloseSize = 22;
constexpr double kCloseInset = 5;

// A width cut to the room there is, never negative.
double fit(double room, double measured) { return std::max(0.0, std::min(room, std::ceil(measured))); }

// Inside the ring, clear of its line and glow.
constexpr double kPillInside = 6;

// The x is reckoned from 0, so b is taken to start at the origin. Above or below, the pill and its
// gap need 23 points of margin.
Rect pillFrame(const Rect& b, const Rect& r, double width, CaptionPlace place) {
  double y = r.maxY() + 1;
  if (place == CaptionPlace::inside) y = r.maxY() - kPillInside - kCaptionPillHeight;
  if (place == CaptionPlace::below) y = r.minY() - 1 - kCaptionPillHeight;
  return Rect::make((b.width() - width) / 2, y, width, kCaptionPillHeight).integral();
}

// Outline-dot and accent-rule: a mark, the badge, then one text.
CaptionLayout markedPill(CaptionStyle style, const Rect& b, const Rect& r, bool hasIcon, const CaptionMeasures& m,
                         CaptionPlace place) {
  const bool dot = style == CaptionStyle::outlineDot;
  const double avail = r.width() - 8;
  const double e = hasIcon ? kPillBadgeRoom : 0;
  CaptionLayout l{.style = style};
  l.mark = dot ? Rect::make(11, 7.5, 7, 7) : Rect::make(9, 4.5, 3, 13);
  const double badgeX = dot ? 25 : 21;
  if (hasIcon) l.badge = Rect::make(badgeX, 4, 15, 15);
  const double x = hasIcon ? badgeX + kPillBadgeRoom : badgeX;
  // The amount taken off equals the text's x plus the 12 points after it. For a dot and badge in a
  // ring 200 wide, avail is 192, the text gets at most 133 and the pill is 47 + 133 + 12 = 192.
  const double t = fit(avail - (dot ? 37 : 33) - e, m.text);
  l.text = alignVertically(Rect::make(x, 0, t, kCaptionPillHeight), m.line12, kCaptionPillHeight);
  l.container = pillFrame(b, r, x + t + 12, place);
  return l;
}

CaptionLayout segmented(const Rect& b, const Rect& r, bool hasIcon, bool hasTask, const CaptionMeasures& m,
                        CaptionPlace place) {
  const double avail = r.width() - 8;
  const double e = hasIcon ? kPillBadgeRoom : 0;
  CaptionLayout l{.style = CaptionStyle::segmented};
  // The project takes at most half the room.
  const double t1 = fit(0.5 * avail - e, m.project);
  if (hasIcon) l.badge = Rect::make(11, 4, 15, 15);
  const double x = hasIcon ? 33 : 11;
  // The 22 is 11 points of padding at each end.
  const double leftWidth = e + t1 + 22;
  l.text = alignVertically(Rect::make(x, 0, t1, kCaptionPillHeight), m.line12, kCaptionPillHeight);
  l.left = Rect::make(0, 0, leftWidth, kCaptionPillHeight);
  double width = leftWidth;
  if (hasTask) {
    // The task gets what the project left, less 12 points at each end. With avail at 192 and a
    // left segment of 118, that is 50.
    const double t2 = fit(avail - leftWidth - 24, m.task);
    l.right = Rect::make(leftWidth, 0, 24 + t2, kCaptionPillHeight);
    l.taskText = alignVertically(Rect::make(12, 0, t2, kCaptionPillHeight), m.line12, kCaptionPillHeight);
    width = leftWidth + 24 + t2;
  }
  l.container = pillFrame(b, r, width, place);
  return l;
}

CaptionLayout titlebar(const Rect& r, bool hasIcon, const CaptionMeasures& m) {
  const double e = hasIcon ? kBarBadgeRoom : 0;
  CaptionLayout l{.style = CaptionStyle::titlebar};
  l.container = Rect::make(r.minX(), r.maxY() - kCaptionTitlebarHeight, r.width(), kCaptionTitlebarHeight);
  const double t = fit(r.width() - kBarCloseRoom - e, m.text);
  // Badge and title together are centred.
  const double x0 = std::round((r.width() - t - e) / 2);
  if (hasIcon) l.badge = Rect::make(x0, 7, 19, 19);
  const double x = hasIcon ? x0 + kBarBadgeRoom : x0;
  l.text = alignVertically(Rect::make(x, 0, t, kCaptionTitlebarHeight), m.line14, kCaptionTitlebarHeight);
  // Under the close button's panel: 22 points wide, 5 in from the right.
  const double g = std::min(kCaptionTitlebarHeight, std::ceil(m.glyph));
  l.glyph = alignVertically(
      Rect::make(r.width() - kCloseInset - (kCloseSize + g) / 2, 0, g, kCaptionTitlebarHeight), m.line13,
      kCaptionTitlebarHeight);
  return l;
}

}  // namespace

// Uses just the x and width of the frame passed in. A 15-point line in a 22-point row starts at
// 3.5, rounded to 4.
Rect alignVertically(const Rect& frame, double lineHeight, double height) {
  return Rect::make(std::round(frame.minX()), std::round((height - lineHeight) / 2), frame.width(), lineHeight);
}

std::optional<CaptionLayout> layoutCaption(CaptionStyle style, const Rect& bounds, double margin, bool hasIcon,
                                           bool hasTask, const CaptionMeasures& m, CaptionPlace place) {
  const Rect r = bounds.insetBy(margin, margin);
  // Exactly 90 is refused too: a view 138 wide with a margin of 24 gets no caption.
  if (r.width() <= kCaptionMinRingWidth) return std::nullopt;
  switch (style) {
    case CaptionStyle::hidden: return std::nullopt;
    case CaptionStyle::outlineDot:
    case CaptionStyle::accentRule: return markedPill(style, bounds, r, hasIcon, m, place);
    case CaptionStyle::segmented: return segmented(bounds, r, hasIcon, hasTask, m, place);
    case CaptionStyle::titlebar: return titlebar(r, hasIcon, m);
  }
  return std::nullopt;
}

}  // namespace gp
