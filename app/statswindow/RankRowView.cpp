/*
 * Shows one entry in three passes: configure stores it and sets the label texts, layout places the
 * labels and the overlay, and updateLayer places and colours the dot, bar and hover tint. The bar
 * ends where layout put the value label, so updateLayer depends on an up-to-date layout. Mouse
 * events change only the hover state, hand the detail text to the overlay and ask for a redraw.
 */
#include "app/statswindow/RankRowView.h"

#include <algorithm>

#include "app/settings/Theme.h"
#include "app/usage/Tok.h"
#include "platform/ui/SystemColors.h"

namespace gp {
namespace {

constexpr double kDot = 8;
constexpr double kBarHeight = 6;

std::shared_ptr<Layer> named(const char* name) {
  auto l = Layer::create();
  l->name = name;
  l->anchorPoint = {0, 0};
  return l;
}

}  // namespace

RankRowView::RankRowView(WidgetContext& ctx)
    : View(Rect::make(0, 0, 320, kHeight)), ctx_(ctx), color_(colors::kLabel), hover_(named("hover")),
      dot_(named("dot")), track_(named("barTrack")), fill_(named("barFill")), name_(std::make_shared<Label>()),
      value_(std::make_shared<Label>()), overlay_(std::make_shared<TipOverlay>(ctx)) {
  setFlipped(true);
  layer()->name = "rankRow";
  hover_->cornerRadius = 6;
  hover_->hidden = true;
  dot_->cornerRadius = 2.5;
  track_->cornerRadius = kBarHeight / 2;
  fill_->cornerRadius = kBarHeight / 2;
  // Added from back to front: the hover tint lies behind everything and the fill covers the track.
  for (const auto& l : {hover_, dot_, track_, fill_}) layer()->addSublayer(l);
  name_->layer()->name = "name";
  name_->setFont(Theme::rounded(12, FontWeight::Semibold));
  name_->setTextColor(colors::kLabel);
  name_->setTruncation(TruncationMode::Middle);
  value_->layer()->name = "value";
  addSubview(name_);
  addSubview(value_);
  addSubview(overlay_);
}

void RankRowView::configure(const RankedEntry& entry, const DynamicColor& color) {
  entry_ = entry;
  color_ = color;
  name_->setText(entry.name);
  AttributedString value(Tok::fmt(entry.tokens), TextStyle::dynamic(Theme::rounded(12, FontWeight::Bold), colors::kLabel));
  value.append(" (" + std::to_string(entry.percent) + "%)", TextStyle::dynamic(Theme::font(10.5), colors::kTertiaryLabel));
  value_->setAttributedText(std::move(value));
  // Both are needed: a new value text has a new width, which moves its label in layout and the
  // bar's right end in updateLayer.
  setNeedsLayout();
  setNeedsDisplay();
}

void RankRowView::layout() {
  View::layout();
  const Size size = bounds().size;
  const Size v = value_->intrinsicContentSize();
  value_->setFrame(Rect::make(size.width - 2 - v.width, (size.height - v.height) / 2, v.width, v.height));
  const Size n = name_->intrinsicContentSize();
  const double nameX = 2 + kDot + 8;
  // The name starts at 18 and must end 10 points before the bar at 160, so it gets at most 132
  // points; longer names are cut in the middle.
  const double nameW = std::clamp(n.width, 0.0, std::max(0.0, kBarLeading - 10 - nameX));
  name_->setFrame(Rect::make(nameX, (size.height - n.height) / 2, nameW, n.height));
  overlay_->setFrame(Rect::ofSize(size));
}

void RankRowView::updateLayer() {
  const Size size = bounds().size;
  hover_->hidden = !hovering_;
  hover_->setFrame(Rect::make(0, 1, size.width, std::max(0.0, size.height - 2)));
  hover_->backgroundColor = resolve(colors::kLabel).withAlpha(0.06);
  dot_->setFrame(Rect::make(2, (size.height - kDot) / 2, kDot, kDot));
  dot_->backgroundColor = resolve(color_);

  const double barRight = value_->frame().minX() - 10;
  // In a row 320 wide, a value 60 wide starts at 258, the bar ends at 248 and is 88 long. A very
  // wide value leaves a bar of zero length rather than a negative one.
  const double barW = std::max(0.0, barRight - kBarLeading);
  const double y = (size.height - kBarHeight) / 2;
  track_->setFrame(Rect::make(kBarLeading, y, barW, kBarHeight));
  track_->backgroundColor = resolve(colors::kLabel).withAlpha(0.08);
  const double share = entry_.share;
  fill_->hidden = !(share > 0);
  // A tiny share still gets a fill as long as it is high, so its rounded ends fit: 1% of 88 points
  // would be 0.88 and becomes 6. Shares above 1 stop at the full bar.
  fill_->setFrame(Rect::make(kBarLeading, y, std::max(kBarHeight, share > 1 ? barW : barW * share), kBarHeight));
  fill_->backgroundColor = resolve(color_);
}

void RankRowView::updateTrackingAreas() {
  View::updateTrackingAreas();
  // This can be called repeatedly; the flag keeps a second tracking area from being added.
  if (tracking_) return;
  tracking_ = true;
  addTrackingArea(std::make_shared<TrackingArea>(bounds(), tracking::kMouseEnteredAndExited | tracking::kMouseMoved |
                                                               tracking::kActiveAlways | tracking::kInVisibleRect));
}

void RankRowView::track(const Event& e) {
  const double x = convertPointFrom(e.locationInHost, nullptr).x;
  // A move that leaves x unchanged, such as a purely vertical one, needs no new bubble position
  // and no redraw.
  if (hovering_ && hoverX_ == x) return;
  hovering_ = true;
  hoverX_ = x;
  overlay_->configure(entry_.detail, x);
  setNeedsDisplay();
}

void RankRowView::mouseExited(const Event&) {
  if (!hovering_ && !hoverX_) return;
  hovering_ = false;
  hoverX_.reset();
  overlay_->configure(entry_.detail, std::nullopt);
  setNeedsDisplay();
}

}  // namespace gp
