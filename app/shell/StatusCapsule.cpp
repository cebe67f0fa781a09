#include "app/shell/StatusCapsule.h"

#include <cmath>
#include <numbers>
#include <optional>
#include <string>

#include "app/settings/Status.h"
#include "app/settings/Theme.h"
#include "platform/graphics/Painter.h"
#include "platform/graphics/TextLayout.h"

namespace gp {

namespace {
constexpr double kInset = 7, kDot = 6, kTextGap = 4, kSegmentGap = 7;

std::optional<TextLayout> countText(const CapsuleLook::Dot& dot) {
  if (!dot.drawNum) return std::nullopt;
  TextStyle style;
  style.font = Theme::rounded(11, FontWeight::Bold);
  style.color = dot.color;
  return TextLayout(std::to_string(dot.count), style);
}

double widthOf(const std::vector<CapsuleLook::Dot>& dots) {
  double w = 2 * kInset;
  for (const CapsuleLook::Dot& dot : dots) {
    w += kDot;
    if (auto text = countText(dot)) w += kTextGap + std::ceil(text->size().width);
  }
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
  int64_t idle = static_cast<int64_t>(rows.size()) - needs - working - paused - done;
  std::vector<MenuSeg> segs;
  auto add = [&](int64_t count, SessionStatus status, bool pulse) {
    if (count > 0) segs.push_back({count, Status::accent(status, settings), true, pulse});
  };
  add(needs, SessionStatus::needs, false);
  add(working, SessionStatus::working, true);
  add(paused, SessionStatus::paused, false);
  add(done, SessionStatus::done, false);
  if (segs.empty()) segs.push_back({idle, Status::accent(SessionStatus::idle, settings), idle > 0, false});
  return segs;
}

double capsuleWidth(const std::vector<MenuSeg>& segs) {
  return widthOf(capsuleLook(segs, 0, Appearance::Light, 1).dots);
}

double capsulePulse(int64_t spinnerIndex) {
  // The step within its period, so every period gives the very same values
  // (and the same looks) rather than ones a rounding apart.
  const int64_t step = ((spinnerIndex % 12) + 12) % 12;
  return std::abs(std::sin(static_cast<double>(step) * std::numbers::pi / 12)) * 0.5 + 0.5;
}

CapsuleLook capsuleLook(const std::vector<MenuSeg>& segs, int64_t spinnerIndex, Appearance appearance, double scale) {
  CapsuleLook look;
  look.appearance = appearance;
  look.scale = scale;
  const double pulse = capsulePulse(spinnerIndex);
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
    Path bed = Path::roundedRect(Rect::make(0.5, 1, width - 1, 16), 8);
    p.fill(bed, fill);
    p.stroke(bed, stroke, StrokeStyle{});
    double x = kInset;
    bool first = true;
    for (const CapsuleLook::Dot& dot : look.dots) {
      if (!first) x += kSegmentGap;
      first = false;
      p.fill(Path::ellipse(Rect::make(x, 6, kDot, kDot)), dot.color.withAlpha(dot.color.a * dot.dotAlpha));
      x += kDot;
      if (auto text = countText(dot)) {
        x += kTextGap;
        p.drawText(*text, {x, 9 - text->size().height / 2});
        x += std::ceil(text->size().width);
      }
    }
  });
}

Image renderCapsule(const std::vector<MenuSeg>& segs, int64_t spinnerIndex, Appearance appearance, double scale) {
  return renderCapsule(capsuleLook(segs, spinnerIndex, appearance, scale));
}

}  // namespace gp
