/*
 * Turns session rows into the status capsule in three steps: rows are counted into segments,
 * segments are resolved into a look for one appearance, scale and animation step, and the look is
 * drawn. Drawing reads nothing but the look, so equal looks need no second drawing. The wide and
 * the square picture start from the same look, while the summary text is made straight from the
 * segments. Segment order carries meaning throughout, since the square picture shows just the
 * first one.
 */
#include "app/shell/StatusCapsule.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <string>

#include "app/settings/Localization.h"
#include "app/settings/Status.h"
#include "app/settings/Theme.h"
#include "platform/graphics/Painter.h"
#include "platform/graphics/TextLayout.h"

namespace gp {

namespace {
constexpr double kInset = 7, kCapsuleDot = 6, kCapsuleTextGap = 4, kSegmentGap = 7;

// Both measuring and drawing get their text here, so the width reserved for a number matches the
// number drawn.
std::optional<TextLayout> countText(const CapsuleLook::Dot& dot) {
  if (!dot.drawNum) return std::nullopt;
  TextStyle style;
  style.font = Theme::rounded(11, FontWeight::Bold);
  style.color = dot.color;
  return TextLayout(std::to_string(dot.count), style);
}

// One dot whose number is 6.4 wide gives 14 + 6 + 4 + 7 = 31. renderCapsule advances x by the same
// steps, so a change to one belongs in the other.
double widthOf(const std::vector<CapsuleLook::Dot>& dots) {
  double w = 2 * kInset;
  for (const CapsuleLook::Dot& dot : dots) {
    w += kCapsuleDot;
    if (auto text = countText(dot)) w += kCapsuleTextGap + std::ceil(text->size().width);
  }
  // The check matters because size() is unsigned: 0 - 1 would wrap to a huge gap count.
  if (!dots.empty()) w += kSegmentGap * static_cast<double>(dots.size() - 1);
  return std::ceil(w);
}
}  // namespace

std::vector<MenuSeg> menuSegments(const std::vector<SessionRow>& rows, const AppSettings& settings) {
  int64_t needs = 0, working = 0, paused = 0, done = 0;
  for (const SessionRow& row : rows) {
    if (row.status == SessionStatus::needs) ++needs;
    else if (row.status == SessionStatus::working) ++working;
    else if (row.status == SessionStatus::paused) ++paused;
    else if (row.status == SessionStatus::done) ++done;
  }
  // Whatever has none of the four statuses above counts as idle.
  int64_t idle = static_cast<int64_t>(rows.size()) - needs - working - paused - done;
  std::vector<MenuSeg> segs;
  auto add = [&](int64_t count, SessionStatus status, bool pulse) {
    if (count > 0) segs.push_back({count, Status::accent(status, settings), true, pulse, status});
  };
  add(needs, SessionStatus::needs, false);
  add(working, SessionStatus::working, true);
  add(paused, SessionStatus::paused, false);
  add(done, SessionStatus::done, false);
  // The result is never empty. Idle sessions go uncounted as soon as another segment exists.
  if (segs.empty())
    segs.push_back({idle, Status::accent(SessionStatus::idle, settings), idle > 0, false, SessionStatus::idle});
  return segs;
}

double capsuleWidth(const std::vector<MenuSeg>& segs) {
  // Step, appearance and scale are arbitrary here, as they change only colours, alpha and pixel
  // density, not the width in points.
  return widthOf(capsuleLook(segs, 0, Appearance::Light, 1).dots);
}

double capsulePulse(int64_t spinnerIndex) {
  // The step within its period, so every period gives the very same values
  // (and the same looks) rather than ones a rounding apart.
  const int64_t step = ((spinnerIndex % 12) + 12) % 12;
  // Step 0 gives 0.5, step 3 about 0.85 and step 6 the peak of 1.0; a negative step wraps too, -1
  // counting as 11.
  return std::abs(std::sin(static_cast<double>(step) * std::numbers::pi / 12)) * 0.5 + 0.5;
}

CapsuleLook capsuleLook(const std::vector<MenuSeg>& segs, int64_t spinnerIndex, Appearance appearance, double scale) {
  CapsuleLook look;
  look.appearance = appearance;
  look.scale = scale;
  const double pulse = capsulePulse(spinnerIndex);
  // Without a pulsing segment the look is the same at every step.
  for (const MenuSeg& seg : segs)
    look.dots.push_back({seg.count, seg.color.resolve(appearance), seg.drawNum, seg.pulse ? pulse : 1.0});
  return look;
}

Image renderCapsule(const CapsuleLook& look) {
  const double width = widthOf(look.dots);
  const bool dark = look.appearance == Appearance::Dark;
  const Color fill = dark ? Color::white(1, 0.14) : Color::white(0, 0.06);
  const Color stroke = dark ? Color::white(1, 0.15) : Color::white(0, 0.10);
  // The capsule is symmetric about its centre line, so the top-left canvas
  // takes the same coordinates as a bottom-left one.
  return Image::drawn({width, kCapsuleHeight}, look.scale, [&](Painter& p) {
    // The bed (1 to 17), the dots (6 to 12) and the numbers all centre on y = 9, half of
    // kCapsuleHeight.
    Path bed = Path::roundedRect(Rect::make(0.5, 1, width - 1, 16), 8);
    p.fill(bed, fill);
    p.stroke(bed, stroke, StrokeStyle{});
    double x = kInset;
    bool first = true;
    for (const CapsuleLook::Dot& dot : look.dots) {
      if (!first) x += kSegmentGap;
      first = false;
      // The pulse fades the dot alone; its number keeps the full colour.
      p.fill(Path::ellipse(Rect::make(x, 6, kCapsuleDot, kCapsuleDot)), dot.color.withAlpha(dot.color.a * dot.dotAlpha));
      x += kCapsuleDot;
      if (auto text = countText(dot)) {
        x += kCapsuleTextGap;
        p.drawText(*text, {x, 9 - text->size().height / 2});
        x += std::ceil(text->size().width);
      }
    }
  });
}

Image renderCapsule(const std::vector<MenuSeg>& segs, int64_t spinnerIndex, Appearance appearance, double scale) {
  return renderCapsule(capsuleLook(segs, spinnerIndex, appearance, scale));
}

Image renderSquareCapsule(const CapsuleLook& look, int pixels) {
  const double side = std::max(1, pixels);
  // An empty look falls back to a default dot, which has no number and so becomes a ring.
  const CapsuleLook::Dot dot = look.dots.empty() ? CapsuleLook::Dot{} : look.dots.front();
  return Image::drawn({side, side}, 1, [&](Painter& p) {
    // Whole pixels of margin so the disc's edge stays crisp at 16 and 22.
    const double inset = std::max(0.5, std::floor(side / 16));
    const Rect disc = Rect::make(inset, inset, side - 2 * inset, side - 2 * inset);
    if (!dot.drawNum) {
      const double width = std::max(1.5, side / 8);
      const Rect ring = disc.insetBy(width / 2 + side / 8, width / 2 + side / 8);
      p.stroke(Path::ellipse(ring), dot.color, StrokeStyle{width});
      return;
    }
    p.fill(Path::ellipse(disc), dot.color.withAlpha(dot.color.a * dot.dotAlpha));
    // Dark figures on a light accent, white ones on the rest.
    const double luma = 0.2126 * dot.color.r + 0.7152 * dot.color.g + 0.0722 * dot.color.b;
    const std::string figures = dot.count > 99 ? "99+" : std::to_string(dot.count);
    // Longer figures get a smaller font: at 22 pixels one digit is set at 16, two at 13 and "99+"
    // at 9.
    const double share = figures.size() == 1 ? 0.72 : figures.size() == 2 ? 0.58 : 0.42;
    TextStyle style;
    style.font = Theme::rounded(std::max(6.0, std::round(side * share)), FontWeight::Bold);
    // Luma ignores alpha, so the figures don't switch colour while the disc pulses.
    style.color = luma > 0.62 ? Color::white(0, 0.85) : Color::white(1);
    TextLayout text(figures, style);
    const Size size = text.size();
    p.drawText(text, {(side - size.width) / 2, (side - size.height) / 2});
  });
}

std::string capsuleSummary(const std::vector<MenuSeg>& segs, const AppSettings& settings) {
  std::string out;
  for (const MenuSeg& seg : segs) {
    // The lone idle segment for no rows has count 0, so skipping it leads to the "No sessions"
    // text.
    if (seg.count <= 0) continue;
    if (!out.empty()) out += " · ";
    out += Status::label(seg.status, settings) + " " + std::to_string(seg.count);
  }
  return out.empty() ? L(settings, "没有会话", "No sessions") : out;
}

}  // namespace gp
