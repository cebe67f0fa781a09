/*
 * Builds a row of two arrows around a page label and passes clicks on as steps of -1 or +1. The
 * row does not change the page itself: its owner handles the step and calls configure again, which
 * renews the label and decides which arrows can step. An arrow holds a tracking area only while it
 * is enabled, and its hover state only picks the fill drawn in updateLayer.
 */
#include "app/statswindow/PagerRow.h"

#include <algorithm>

#include "app/settings/Status.h"
#include "app/settings/Theme.h"
#include "platform/ui/SystemColors.h"

namespace gp {

PagerArrow::PagerArrow(WidgetContext& ctx, const std::string& glyph)
    : View(Rect::make(0, 0, kWidth, kHeight)), ctx_(ctx), fill_(Layer::create()), glyph_(std::make_shared<Label>(glyph)) {
  setFlipped(true);
  layer()->name = "pagerArrow";
  fill_->name = "fill";
  fill_->anchorPoint = {0, 0};
  layer()->addSublayer(fill_);
  glyph_->layer()->name = "glyph";
  glyph_->setFont(Theme::rounded(15, FontWeight::Bold));
  glyph_->setAlignment(TextAlignment::Center);
  addSubview(glyph_);
  // Runs last because it colours the glyph and sets up tracking, which need the members above in
  // place.
  configure(true);
}

void PagerArrow::configure(bool enabled) {
  enabled_ = enabled;
  // The tracking area goes away below, so no exit report can be relied on to put the light out.
  if (!enabled) hovering_ = false;
  glyph_->setTextColor(enabled ? Status::accent(SessionStatus::working, ctx_.settings()) : colors::kTertiaryLabel);
  // Only an arrow that can step follows the pointer.
  if (area_ && !enabled) {
    removeTrackingArea(area_.get());
    area_.reset();
  }
  // An arrow enabled again has no area left and gets a new one here; one that still has its area
  // keeps it.
  updateTrackingAreas();
  setNeedsDisplay();
}

void PagerArrow::layout() {
  View::layout();
  const Size size = bounds().size;
  const Size g = glyph_->intrinsicContentSize();
  glyph_->setFrame(Rect::make((size.width - g.width) / 2, (size.height - g.height) / 2, g.width, g.height));
}

void PagerArrow::updateLayer() {
  const Size size = bounds().size;
  // The fill leaves 2 points free above and below, so a 26-point arrow shows a 22-point chip; a
  // very low view gets height 0, not a negative one.
  fill_->setFrame(Rect::make(0, 2, size.width, std::max(0.0, size.height - 4)));
  fill_->cornerRadius = Theme::chip(ctx_.settings());
  fill_->backgroundColor = hovering_ ? resolve(Status::accent(SessionStatus::working, ctx_.settings())).withAlpha(0.14)
                                     : resolve(colors::kLabel).withAlpha(0.05);
}

void PagerArrow::updateTrackingAreas() {
  View::updateTrackingAreas();
  // A disabled arrow stays without an area even when the view system asks for an update, and an
  // existing area is never doubled.
  if (!enabled_ || area_) return;
  area_ = std::make_shared<TrackingArea>(bounds(), tracking::kMouseEnteredAndExited | tracking::kActiveAlways |
                                                       tracking::kInVisibleRect);
  addTrackingArea(area_);
}

void PagerArrow::mouseEntered(const Event&) {
  if (hovering_ || !enabled_) return;
  hovering_ = true;
  setNeedsDisplay();
}

void PagerArrow::mouseExited(const Event&) {
  if (!hovering_) return;
  hovering_ = false;
  setNeedsDisplay();
}

void PagerArrow::mouseDown(const Event&) {
  // Removing the tracking area does not stop clicks, so the enabled state is checked here too.
  if (enabled_ && onClick_) onClick_();
}

PagerRow::PagerRow(WidgetContext& ctx)
    : View(Rect::make(0, 0, 320, kHeight)), prev_(std::make_shared<PagerArrow>(ctx, "‹")),
      next_(std::make_shared<PagerArrow>(ctx, "›")), label_(std::make_shared<Label>()) {
  setFlipped(true);
  layer()->name = "pager";
  prev_->layer()->name = "prev";
  next_->layer()->name = "next";
  label_->layer()->name = "pageLabel";
  label_->setFont(Theme::rounded(12, FontWeight::Semibold));
  label_->setTextColor(colors::kSecondaryLabel);
  label_->setAlignment(TextAlignment::Center);
  addSubview(prev_);
  addSubview(label_);
  addSubview(next_);
  // Copies: a step may configure the row again while it runs.
  prev_->setOnClick([this] {
    if (auto fn = onStep_) fn(-1);
  });
  next_->setOnClick([this] {
    if (auto fn = onStep_) fn(+1);
  });
}

void PagerRow::configure(std::size_t page, std::size_t pages, std::function<void(int)> onStep) {
  // The arrows' handlers read this member at click time, so replacing it is enough and they need
  // no rewiring.
  onStep_ = std::move(onStep);
  label_->setText(std::to_string(page + 1) + " / " + std::to_string(pages));
  prev_->configure(page > 0);
  // Adding to page rather than subtracting from pages avoids unsigned wrap-around when there are 0
  // pages.
  next_->configure(page + 1 < pages);
  setNeedsLayout();
}

void PagerRow::layout() {
  View::layout();
  const Size size = bounds().size;
  const Size l = label_->intrinsicContentSize();
  // The minimum width keeps the arrows in place while short labels change. In a row 320 wide a
  // label of 40 gets 56 and starts at 132, which puts the left arrow at 132 - 6 - 30 = 96 and the
  // right one at 132 + 56 + 6 = 194.
  const double lw = std::max(56.0, l.width);
  const double lx = (size.width - lw) / 2;
  label_->setFrame(Rect::make(lx, (size.height - l.height) / 2, lw, l.height));
  const double ay = (size.height - PagerArrow::kHeight) / 2;
  prev_->setFrame(Rect::make(lx - 6 - PagerArrow::kWidth, ay, PagerArrow::kWidth, PagerArrow::kHeight));
  next_->setFrame(Rect::make(lx + lw + 6, ay, PagerArrow::kWidth, PagerArrow::kHeight));
}

}  // namespace gp
