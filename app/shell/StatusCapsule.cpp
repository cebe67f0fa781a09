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

std::optional<TextLayout> countText(const MenuSeg& seg, Appearance appearance) {
  if (!seg.drawNum) return std::nullopt;
  TextStyle style;
  style.font = Theme::rounded(11, FontWeight::Bold);
  style.color = seg.color.resolve(appearance);
  return TextLayout(std::to_string(seg.count), style);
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
  double w = 2 * kInset;
  for (const MenuSeg& seg : segs) {
    w += kDot;
    if (auto text = countText(seg, Appearance::Light)) w += kTextGap + std::ceil(text->size().width);
  }
  if (!segs.empty()) w += kSegmentGap * static_cast<double>(segs.size() - 1);
  return std::ceil(w);
}

double capsulePulse(int64_t spinnerIndex) {
  return std::abs(std::sin(static_cast<double>(spinnerIndex) * std::numbers::pi / 12)) * 0.5 + 0.5;
}

Image renderCapsule(const std::vector<MenuSeg>& segs, int64_t spinnerIndex, Appearance appearance, double scale) {
  const double width = capsuleWidth(segs);
  const bool dark = appearance == Appearance::Dark;
  const Color fill = dark ? Color::white(1, 0.14) : Color::white(0, 0.06);
  const Color stroke = dark ? Color::white(1, 0.15) : Color::white(0, 0.10);
  const double pulse = capsulePulse(spinnerIndex);
  // The capsule is symmetric about its centre line, so the top-left canvas
  // takes the same coordinates as a bottom-left one.
  return Image::drawn({width, kCapsuleHeight}, scale, [&](Painter& p) {
    Path bed = Path::roundedRect(Rect::make(0.5, 1, width - 1, 16), 8);
    p.fill(bed, fill);
    p.stroke(bed, stroke, StrokeStyle{});
    double x = kInset;
    bool first = true;
    for (const MenuSeg& seg : segs) {
      if (!first) x += kSegmentGap;
      first = false;
      Color dot = seg.color.resolve(appearance);
      if (seg.pulse) dot = dot.withAlpha(dot.a * pulse);
      p.fill(Path::ellipse(Rect::make(x, 6, kDot, kDot)), dot);
      x += kDot;
      if (auto text = countText(seg, appearance)) {
        x += kTextGap;
        p.drawText(*text, {x, 9 - text->size().height / 2});
        x += std::ceil(text->size().width);
      }
    }
  });
}

}  // namespace gp
