/*
 * Draws bars, ticks and the tip as layers, all brought up to date in updateLayer(). configure()
 * only stores the data and asks for a redraw. Drawing and pointer lookup each compute the geometry
 * from the same bars and bounds, so they agree without a cached copy that could go stale.
 */
#include "app/statswindow/BarsView.h"

#include <algorithm>

#include "app/settings/Status.h"
#include "app/settings/Theme.h"
#include "app/statswindow/BarsGeometry.h"
#include "app/statswindow/LayerPool.h"
#include "platform/ui/SystemColors.h"

namespace gp {

BarsView::BarsView(WidgetContext& ctx)
    : ctx_(ctx), accent_(Status::accent(SessionStatus::working, ctx.settings())),
      barLayers_(containerLayer(*layer(), "bars")), tickLayers_(containerLayer(*layer(), "ticks")),
      tip_(*layer()) {
  layer()->name = "tokenBars";
}

void BarsView::configure(std::vector<ActivityBar> bars, const DynamicColor& accent) {
  bars_ = std::move(bars);
  accent_ = accent;
  // The old index could mean another bar in the new data, or lie past its end.
  dropHover();
  setNeedsDisplay();
}

std::optional<std::size_t> BarsView::itemAt(Point p) const {
  return BarsGeometry::make(bars_, bounds().size).barAt(p);
}

void BarsView::updateLayer() {
  const Size size = bounds().size;
  const Appearance look = effectiveAppearance();
  const BarsGeometry g = BarsGeometry::make(bars_, size);
  const Color accent = resolve(accent_);

  barLayers_->setFrame(Rect::ofSize(size));
  // One layer for each bar, empty ones included, so that layer j belongs to bar j; a bar without a
  // rectangle is hidden, not removed.
  fitSublayers<Layer>(*barLayers_, bars_.size(), [] {
    auto l = Layer::create();
    l->name = "bar";
    return l;
  });
  for (std::size_t j = 0; j < bars_.size(); ++j) {
    Layer& bar = sublayerAt<Layer>(*barLayers_, j);
    const auto r = g.barRect(j, bars_[j].value);
    bar.hidden = !r;
    if (!r) continue;
    bar.setFrame(*r);
    bar.cornerRadius = g.radius;
    // Bars that tie for the peak are all strong.
    const bool strong = bars_[j].value == g.peak || hover() == j;
    bar.backgroundColor = strong ? accent : accent.withAlpha(0.38);
  }

  tickLayers_->setFrame(Rect::ofSize(size));
  std::size_t ticks = 0;
  // Only bars with a tick get a text layer, so `t` counts the layers while `j` gives the position.
  for (const ActivityBar& b : bars_) ticks += b.tick ? 1 : 0;
  fitSublayers<CrispTextLayer>(*tickLayers_, ticks, [] { return charttext::make("tick"); });
  std::size_t t = 0;
  for (std::size_t j = 0; j < bars_.size(); ++j) {
    if (!bars_[j].tick) continue;
    auto& tick = sublayerAt<CrispTextLayer>(*tickLayers_, t++);
    charttext::set(tick, *bars_[j].tick, Theme::font(9), colors::kTertiaryLabel, look);
    tick.position = {static_cast<double>(j) * g.step(), 0};
  }

  if (hover() && *hover() < bars_.size()) {
    const std::string& text = bars_[*hover()].tip;
    const Size b = TipBubble::sizeFor(text, 4);
    const double cx = static_cast<double>(*hover()) * g.step() + g.barWidth / 2;
    // Centred on the bar, then kept inside the view: at width 200, a tip 60 wide over x = 190
    // would start at 160 and is moved to 140. A tip wider than the view starts at 0.
    const double left = std::min(std::max(0.0, size.width - b.width), std::max(0.0, cx - b.width / 2));
    tip_.show(text, Rect::make(left, size.height - b.height, b.width, b.height), 0.97, ctx_.settings(), look);
  } else {
    tip_.hide();
  }
}

}  // namespace gp
