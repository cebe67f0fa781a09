/*
 * Draws the heatmap by rebuilding the whole grid from the days, the view's size and the calendar
 * on each update, then fitting three pools of sublayers to it. Hit testing builds the same grid,
 * so the pointer finds the day that is drawn under it. New days or a new calendar only store state
 * and mark the view; the drawing, with the outline and tip for the hovered day, happens in
 * updateLayer.
 */
#include "app/statswindow/HeatmapView.h"

#include <algorithm>

#include "app/settings/Localization.h"
#include "app/settings/Status.h"
#include "app/settings/Theme.h"
#include "app/statswindow/HeatmapGrid.h"
#include "app/statswindow/LayerPool.h"
#include "app/statswindow/StatsFormat.h"
#include "app/usage/Tok.h"
#include "platform/ui/SystemColors.h"

namespace gp {

namespace {
constexpr double kCellRadius = 2.5;
}

HeatmapView::HeatmapView(WidgetContext& ctx, Calendar calendar)
    : ctx_(ctx), calendar_(std::move(calendar)), accent_(Status::accent(SessionStatus::done, ctx.settings())),
      weekdays_(containerLayer(*layer(), "weekdays")), cells_(containerLayer(*layer(), "cells")),
      dates_(containerLayer(*layer(), "dates")), outline_(ShapeLayer::create()), tip_(*layer()) {
  setFlipped(true);
  layer()->name = "heatmap";
  outline_->name = "outline";
  outline_->anchorPoint = {0, 0};
  outline_->fillColor = Color::clear();
  outline_->lineWidth = 1.5;
  outline_->hidden = true;
  // The tip's layer is already in the view by now, so the outline lands over the cells but under
  // the tip.
  layer()->insertSublayerBelow(outline_, &tip_.layer());
}

void HeatmapView::configure(std::vector<DayTokens> days, const DynamicColor& accent) {
  days_ = std::move(days);
  accent_ = accent;
  // This marks the view only if something hovered, so the new days need the mark below as well.
  dropHover();
  setNeedsDisplay();
}

void HeatmapView::setCalendar(Calendar calendar) {
  // The days stay as they are, so a hovered index still names the same day, and the redraw moves
  // the outline to wherever its cell now lies.
  calendar_ = std::move(calendar);
  setNeedsDisplay();
}

std::optional<std::size_t> HeatmapView::itemAt(Point p) const {
  return HeatmapGrid::make(days_, bounds().size, calendar_).dayAt(p);
}

void HeatmapView::updateLayer() {
  const Size size = bounds().size;
  const Appearance look = effectiveAppearance();
  const AppSettings& s = ctx_.settings();
  const HeatmapGrid g = HeatmapGrid::make(days_, size, calendar_);
  const double step = g.step();
  for (const auto& l : {weekdays_, cells_, dates_}) l->setFrame(Rect::ofSize(size));

  // Monday, Wednesday, Friday and Sunday name their rows; nothing at all without days.
  static constexpr struct { int row; const char* zh; const char* en; } kRows[] = {
      {0, "一", "M"}, {2, "三", "W"}, {4, "五", "F"}, {6, "日", "S"}};
  // The pool must be sized before sublayerAt, which indexes and casts unchecked; the 4 matches the
  // entries of kRows.
  fitSublayers<CrispTextLayer>(*weekdays_, days_.empty() ? 0 : 4, [] { return charttext::make("weekday"); });
  for (std::size_t i = 0; i < weekdays_->sublayers().size(); ++i) {
    auto& t = sublayerAt<CrispTextLayer>(*weekdays_, i);
    charttext::set(t, L(s, kRows[i].zh, kRows[i].en), Theme::font(9), colors::kTertiaryLabel, look);
    // Centres an 11-point line in its row: with a cell of 15 the step is 18, so row 2 starts at 36
    // + 2 = 38.
    t.position = {0, kRows[i].row * step + (g.cell - 11) / 2};
  }

  // Starting at 1 keeps the division below defined when no day has tokens.
  std::int64_t peak = 1;
  for (const DayTokens& d : days_) peak = std::max(peak, d.tok);
  const Color accent = resolve(accent_);
  const Color empty = resolve(Theme::cardFill(s));
  fitSublayers<Layer>(*cells_, days_.size(), [] {
    auto l = Layer::create();
    l->name = "cell";
    return l;
  });
  for (std::size_t i = 0; i < days_.size(); ++i) {
    Layer& cell = sublayerAt<Layer>(*cells_, i);
    cell.setFrame(g.cellRect(i));
    cell.cornerRadius = kCellRadius;
    const std::int64_t tok = days_[i].tok;
    const double strength = std::min(static_cast<double>(tok) / static_cast<double>(peak), 1.0);
    // The 0.28 floor keeps a day with few tokens apart from an empty one: 50 tokens against a peak
    // of 200 give 0.25 * 0.72 + 0.28 = 0.46, and the peak day gives 1.
    cell.backgroundColor = tok != 0 ? accent.withAlpha(strength * 0.72 + 0.28) : empty;
  }

  const auto labels = g.dateLabels();
  fitSublayers<CrispTextLayer>(*dates_, labels.size(), [] { return charttext::make("date"); });
  for (std::size_t i = 0; i < labels.size(); ++i) {
    auto& t = sublayerAt<CrispTextLayer>(*dates_, i);
    charttext::set(t, statsfmt::monthDay(days_[labels[i].day].date, calendar_), Theme::font(9),
                   colors::kTertiaryLabel, look);
    // Seven rows of cells end above 7 * step, so the dates start there; with a step of 18, column
    // 4 is labelled at x = 20 + 72 = 92, y = 126.
    t.position = {HeatmapGrid::kGutter + labels[i].column * step, 7 * step};
  }

  if (hover() && *hover() < days_.size()) {
    const DayTokens& day = days_[*hover()];
    const Rect cell = g.cellRect(*hover());
    outline_->hidden = false;
    // The outline's layer spans the view, so its path can use the grid's coordinates unchanged.
    outline_->setFrame(Rect::ofSize(size));
    // Grown by 1 point on each side, the corner radius grows from 2.5 to 3.5 and stays concentric
    // with the cell's.
    outline_->path = Path::roundedRect(cell.insetBy(-1, -1), 3.5);
    outline_->strokeColor = resolve(colors::kLabel).withAlpha(0.7);
    const std::string text = statsfmt::monthDay(day.date, calendar_) + " · " +
                             (day.tok < 1 ? L(s, "无用量", "No usage") : Tok::fmt(day.tok) + " tokens");
    placeTip(cell, text, look);
  } else {
    outline_->hidden = true;
    tip_.hide();
  }
}

void HeatmapView::placeTip(const Rect& cell, const std::string& text, Appearance look) {
  const Size b = TipBubble::sizeFor(text, 4);
  // The tip goes 5 points above the cell, or below it where it would cross the top edge, as it may
  // for the upper rows.
  double top = cell.minY() - b.height - 5;
  if (top < 0) top = cell.maxY() + 5;
  // Centred on the cell but kept inside the view: a tip 80 wide over a cell centred at 25 would
  // start at -15 and is moved to 0. The right edge is applied last, so it wins when the tip is
  // wider than the view.
  const double left = std::min(bounds().size.width - b.width, std::max(0.0, cell.midX() - b.width / 2));
  tip_.show(text, Rect::make(left, top, b.width, b.height), 0.95, ctx_.settings(), look);
}

}  // namespace gp
