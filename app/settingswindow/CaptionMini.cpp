/*
 * Paints a small static picture of one caption style, with plain bars in place of text. The
 * constructor fixes the style and sizes the view to its intrinsic size. Each draw reads the accent
 * from the settings and resolves it again, so a change of appearance needs no more than a redraw.
 */
#include "app/settingswindow/CaptionMini.h"

#include "app/settings/Status.h"
#include "platform/graphics/Painter.h"
#include "platform/graphics/Path.h"
#include "platform/ui/SystemColors.h"

namespace gp {
namespace {

const Color kText = Color::white(1, 0.6);
const Color kDark = Color::white(0, 0.72);

// A line of text stands as a small rounded bar.
void bar(Painter& p, double x, double y, double w, double h, Color c) {
  p.fill(Path::roundedRect(Rect::make(x, y, w, h), 1.5), c);
}

StrokeStyle dashed() {
  StrokeStyle s;
  s.lineWidth = 1.5;
  s.dashPattern = {3, 2.5};
  return s;
}

}  // namespace

CaptionMini::CaptionMini(WidgetContext& ctx, AppSettings::CaptionStyle style) : ctx_(ctx), style_(style) {
  layer()->name = "captionMini";
  setFlipped(true);
  setDrawsContent(true);
  setFrameSize(intrinsicContentSize());
}

void CaptionMini::draw(Painter& p, const Rect&) {
  const Size size = bounds().size;
  const double W = size.width, H = size.height;
  const Color accent = resolve(Status::accent(SessionStatus::working, ctx_.settings()));
  const Color faint = resolve(colors::kTertiaryLabel);
  // At 48 by 26 this centres a 42 by 16 caption at (3, 5), shared by three of the styles.
  const Rect R = Rect::make((W - 42) / 2, (H - 16) / 2, 42, 16);
  switch (style_) {
    case AppSettings::CaptionStyle::hidden: {
      const Rect f = Rect::make((W - 26) / 2, (H - 15) / 2, 26, 15);
      p.stroke(Path::roundedRect(f, 4), faint, dashed());
      // The view is flipped, so a larger y is lower: at full size the line climbs from (12, 17.5)
      // to (36, 8.5).
      Path slash;
      slash.moveTo({f.minX() + 1, f.maxY() - 3}).lineTo({f.maxX() - 1, f.minY() + 3});
      StrokeStyle solid;
      solid.lineWidth = 1.5;
      p.stroke(slash, faint, solid);
      break;
    }
    case AppSettings::CaptionStyle::outlineDot: {
      // Half of the 1.5 stroke falls on each side of the path, so an inset of 0.75 keeps the
      // outline within R.
      const Path frame = Path::roundedRect(R.insetBy(0.75, 0.75), 5);
      p.fill(frame, accent.withAlpha(0.1));
      StrokeStyle s;
      s.lineWidth = 1.5;
      p.stroke(frame, accent, s);
      p.fill(Path::ellipse(Rect::make(R.minX() + 5, R.midY() - 3, 6, 6)), accent);
      bar(p, R.minX() + 15, R.midY() - 1.5, 20, 3, kText);
      break;
    }
    case AppSettings::CaptionStyle::accentRule:
      p.save();
      // The clip rounds the outer corners of the accent strip too, and restore ends it before the
      // bar is drawn.
      p.clip(Path::roundedRect(R, 5));
      p.fillRect(R, kDark);
      p.fillRect(Rect::make(R.minX(), R.minY(), 3, R.size.height), accent);
      p.restore();
      bar(p, R.minX() + 9, R.midY() - 1.5, 22, 3, kText);
      break;
    case AppSettings::CaptionStyle::segmented:
      p.save();
      p.clip(Path::roundedRect(R, 5));
      p.fillRect(R, kDark);
      p.fillRect(Rect::make(R.minX(), R.minY(), 18, R.size.height), accent);
      p.restore();
      bar(p, R.minX() + 4, R.midY() - 1.5, 10, 3, Color::white(0, 0.55));
      bar(p, R.minX() + 22, R.midY() - 1.5, 14, 3, kText);
      break;
    case AppSettings::CaptionStyle::titlebar: {
      // Strip and dashed frame take 24 points together: the strip spans y 1 to 12, then after a 1
      // point gap the frame spans 13 to 25, stroke included.
      const Rect T = Rect::make((W - 42) / 2, (H - 24) / 2, 42, 11);
      const Path top = Path::roundedRect(T.insetBy(0.7, 0.7), 3);
      p.fill(top, kDark);
      StrokeStyle s;
      s.lineWidth = 1.4;
      p.stroke(top, accent, s);
      bar(p, T.midX() - 9, T.midY() - 1.25, 18, 2.5, kText);
      p.stroke(Path::roundedRect(Rect::make(T.minX() + 0.75, T.minY() + 12.75, 40.5, 10.5), 3), faint, dashed());
      break;
    }
  }
}

}  // namespace gp
