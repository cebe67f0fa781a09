/*
 * Paints a fixed miniature of one theme from back to front: base fill, card surface, status dots,
 * then capsule. Past the base fill, positions are measured from one inset rectangle, so the parts
 * move together when the view is resized. Colours are resolved for the view's effective appearance
 * while drawing, which is why a change of appearance needs only a redraw.
 */
#include "app/settingswindow/ThemeSwatch.h"

#include <algorithm>

#include "app/settings/ColorFunctions.h"
#include "platform/graphics/Painter.h"
#include "platform/graphics/Path.h"

namespace gp {
namespace {

// A theme's shadow lobe at half its offset and blur; lobe offsets are
// y-up, the swatch is flipped.
PainterShadow halfLobe(const ShadowLobe& lobe, Appearance a) {
  // The lobe's opacity scales the alpha its colour already has: alpha 0.5 at opacity 0.4 gives
  // 0.2. An offset height of -4, downwards with y up, becomes +2, downwards in the flipped swatch.
  return {lobe.color.resolve(a).withAlpha(lobe.color.resolve(a).a * lobe.opacity), lobe.blur * 0.5,
          {lobe.offset.width * 0.5, -lobe.offset.height * 0.5}};
}

}  // namespace

ThemeSwatch::ThemeSwatch(ThemeSpec theme) : theme_(std::move(theme)) {
  layer()->name = "themeSwatch";
  layer()->cornerRadius = 9;
  layer()->masksToBounds = true;
  setFlipped(true);
  setDrawsContent(true);
}

void ThemeSwatch::draw(Painter& p, const Rect&) {
  const Appearance a = effectiveAppearance();
  const bool dark = a == Appearance::Dark;
  const ThemePalette& pal = theme_.palette;
  p.fillRect(bounds(), pal.baseFill.resolve(a));
  const Rect inner = bounds().insetBy(7, 7);
  // A view 14 points or less in either direction has no room for the card and shows only the base.
  if (inner.size.width <= 0 || inner.size.height <= 0) return;
  const double r = std::min(inner.size.height * 0.5, theme_.metrics.card * 0.5);
  const Path surface = Path::roundedRect(inner, r);

  if (theme_.surface.kind == SurfaceStyle::Kind::softShadow) {
    const ShadowSpec& sh = dark ? theme_.surface.dark : theme_.surface.light;
    if (sh.counterGlow) {
      // A shadow comes with a fill, so the surface is filled once per lobe, the glow first. Save
      // and restore keep one lobe's shadow off the fills that follow.
      p.save();
      p.setShadow(halfLobe(*sh.counterGlow, a));
      p.fill(surface, pal.cardFill.resolve(a));
      p.restore();
    }
    p.save();
    p.setShadow(halfLobe(sh.drop, a));
    p.fill(surface, pal.cardFill.resolve(a));
    p.restore();
    if (sh.rimHighlight) {
      // Starting and ending one radius in keeps the highlight on the straight part of the top
      // edge, clear of the rounded corners.
      p.fillRect(Rect::make(inner.minX() + r, inner.minY(), std::max(0.0, inner.size.width - 2 * r), 1),
                 sh.rimHighlight->resolve(a));
    }
  } else {
    p.fill(surface, pal.cardFill.resolve(a));
    StrokeStyle line;
    line.lineWidth = 1;
    // The half-point inset puts the whole 1-point line inside the card's edge, and the radius
    // shrinks with it so the corners stay concentric.
    p.stroke(Path::roundedRect(inner.insetBy(0.5, 0.5), std::max(0.0, r - 0.5)), pal.hairline.resolve(a), line);
  }

  const SessionStatus dots[] = {SessionStatus::needs, SessionStatus::working, SessionStatus::done};
  for (int i = 0; i < 3; ++i) {
    // The dots start 9, 22 and 35 points from the card's left edge, with 5 points between them.
    const Rect d = Rect::make(inner.minX() + 9 + 13 * i, inner.midY() - 4, 8, 8);
    p.fill(Path::ellipse(d), theme_.status.accent(dots[i]).resolve(a));
  }
  const Rect pill = Rect::make(inner.maxX() - 39, inner.midY() - 7, 30, 14);
  Color bed, bar;
  if (theme_.pillStyle.kind == PillStyle::Kind::solidWhiteText) {
    bed = theme_.status.fill(SessionStatus::done).resolve(a);
    bar = Color::white(1, 0.92);
  } else {
    bed = themeBlended(theme_.status.accent(SessionStatus::done), theme_.pillStyle.bed, pal.cardFill).resolve(a);
    bar = theme_.status.fill(SessionStatus::done).resolve(a);
  }
  p.fill(Path::roundedRect(pill, 7), bed);
  // The bar is centred in the 30 by 14 capsule: 8 + 14 + 8 across and 5.5 + 3 + 5.5 down.
  p.fill(Path::roundedRect(Rect::make(pill.minX() + 8, pill.minY() + 5.5, 14, 3), 1.5), bar);
}

}  // namespace gp
