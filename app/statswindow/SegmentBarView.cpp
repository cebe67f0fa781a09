/*
 * Draws the quota bar from three pieces of state: the segments with weekPct_, the unavailable
 * flag, and the lifted index with its spring. The public setters and the hover callback change
 * that state and request a redraw; updateLayer then derives every frame and colour from it. While
 * the spring runs, a timer calls tick, which advances it and redraws. lifted_ outlasts the hover,
 * so a segment can sink back after the pointer has left.
 */
#include "app/statswindow/SegmentBarView.h"

#include <algorithm>

#include "app/settings/Localization.h"
#include "app/settings/Theme.h"
#include "app/statswindow/LayerPool.h"
#include "app/statswindow/StatsColors.h"
#include "app/widgets/AnimationHelpers.h"
#include "platform/graphics/AnimationKeyPaths.h"
#include "platform/ui/SystemColors.h"

namespace gp {
namespace {

constexpr const char* kSweepKey = "sweep";
constexpr double kSweepSeconds = 2.6;
constexpr double kLiftRadius = 4;

// Towards white by `level`, as a highlight.
Color highlighted(Color c, double level) {
  // Each channel covers the same fraction of its distance to 1: at level 0.18, a channel of 0.5
  // becomes 0.59. Alpha is kept.
  return Color::rgb(c.r + (1 - c.r) * level, c.g + (1 - c.g) * level, c.b + (1 - c.b) * level, c.a);
}

}  // namespace

SegmentBarView::SegmentBarView(WidgetContext& ctx, Calendar calendar)
    : ctx_(ctx), calendar_(std::move(calendar)), track_(containerLayer(*layer(), "track")),
      segments_(containerLayer(*track_, "segments")), plainFill_(Layer::create()),
      noData_(charttext::make("noData")), sweepHost_(containerLayer(*layer(), "sweepHost")),
      sweep_(GradientLayer::create()), lift_(Layer::create()), tip_(*layer()) {
  layer()->name = "quotaBar";
  track_->cornerRadius = kRadius;
  track_->masksToBounds = true;
  plainFill_->name = "plainFill";
  plainFill_->anchorPoint = {0, 0};
  track_->addSublayer(plainFill_);
  track_->addSublayer(noData_);

  sweepHost_->masksToBounds = true;
  sweepHost_->cornerRadius = kRadius;
  // Only the right corners are rounded, because the left edge of this layer meets the used part in
  // the middle of the track.
  sweepHost_->maskedCorners = kCornerMaxXMinY | kCornerMaxXMaxY;
  sweep_->name = "sweep";
  sweep_->anchorPoint = {0, 0};
  sweep_->startPoint = {0, 0.5};
  sweep_->endPoint = {1, 0.5};
  sweep_->colors = {statscolors::kViolet.withAlpha(0), statscolors::kViolet.withAlpha(0.55),
                    statscolors::kViolet.withAlpha(0)};
  // All three stops start at or before the left edge, so nothing violet shows until the animation
  // moves them in.
  sweep_->locations = {-0.3, -0.15, 0};
  sweepHost_->addSublayer(sweep_);

  lift_->name = "lifted";
  lift_->anchorPoint = {0, 0};
  lift_->cornerRadius = kLiftRadius;
  lift_->hidden = true;
  // The lift belongs to the view's own layer and not to track_, whose clipping would cut off its
  // raised edge and shadow. It stays below the tip.
  layer()->insertSublayerBelow(lift_, &tip_.layer());
}

// Stops the repeating timer, which would otherwise stay scheduled on the loop.
SegmentBarView::~SegmentBarView() { springTimer_.invalidate(); }

void SegmentBarView::configure(const std::vector<DayTokens>& days, std::int64_t weekPct) {
  unavailable_ = false;
  weekPct_ = weekPct;
  segs_ = quotabar::segments(days, weekPct);
  // A new week drops the hover and the lift at once, without animation.
  dropHover();
  lifted_.reset();
  spring_ = {};
  springTimer_.invalidate();
  setNeedsDisplay();
}

bool SegmentBarView::isLifted() const { return hover().has_value() || lifted_.has_value(); }

void SegmentBarView::setUnavailable() {
  unavailable_ = true;
  // lifted_ may still hold an index here; applyLift checks it against the emptied list before
  // using it.
  segs_.clear();
  setHover(std::nullopt);
  setNeedsDisplay();
}

void SegmentBarView::setCalendar(Calendar calendar) {
  calendar_ = std::move(calendar);
  setNeedsDisplay();
}

Rect SegmentBarView::band() const {
  const Size size = bounds().size;
  // The y axis points up, so the top gap is taken off the height: in a view 60 high the band runs
  // from 30 to 54.
  return Rect::make(0, size.height - kBarHeight - kTopGap, size.width, kBarHeight);
}

std::optional<std::size_t> SegmentBarView::itemAt(Point p) const {
  const Rect b = band();
  if (p.y < b.minY() || p.y > b.maxY()) return std::nullopt;
  // The band starts at x = 0, so p.x can be compared with the spans directly. They are computed
  // from the same width as in updateLayer, which keeps hit areas and drawing in step.
  return quotabar::segmentAt(quotabar::spans(segs_, b.width()), p.x);
}

// Runs on entering, changing and leaving a segment. On leaving, lifted_ keeps its old value so
// that the spring has something to lower.
void SegmentBarView::hoverDidChange(std::optional<std::size_t>) {
  // Moving from one day to the next keeps the lift where it is.
  if (hover()) lifted_ = hover();
  startSpring();
  setNeedsDisplay();
}

void SegmentBarView::startSpring() {
  // A running timer needs no restart, since tick reads the current hover each time and so picks up
  // a new target by itself.
  if (springTimer_.isValid()) return;
  springTimer_ = ctx_.loop().addTimer(
      LiftSpring::kStep, true, weak_.bind([](SegmentBarView& self) { self.tick(); }), LoopMode::Common);
}

void SegmentBarView::tick() {
  const double target = hover() ? 1 : 0;
  // A true result ends the timer. The lifted segment is forgotten only if it came to rest at 0; at
  // 1 it stays raised with no timer running.
  if (spring_.step(target)) {
    if (target == 0) lifted_.reset();
    springTimer_.invalidate();
  }
  setNeedsDisplay();
}

void SegmentBarView::ensureSweep() {
  // updateLayer calls this on every redraw, and adding the animation again would restart the sweep
  // each time.
  if (sweep_->animation(kSweepKey)) return;
  // The stops travel from just left of the layer to just right of it. Both ends of the loop are
  // fully transparent, so the jump back is not seen.
  BasicAnimation a = anim::basic(keypath::kLocations, std::vector<double>{-0.3, -0.15, 0},
                                 std::vector<double>{1.0, 1.15, 1.3}, kSweepSeconds);
  anim::timed(a, TimingFunction::easeInEaseOut());
  anim::atRate(a, anim::kSlideFrames);
  sweep_->addAnimation(anim::looping(a, ctx_.motion().epoch()), kSweepKey, ctx_.mediaNow());
}

void SegmentBarView::updateLayer() {
  const Appearance look = effectiveAppearance();
  const Rect b = band();
  const auto spans = quotabar::spans(segs_, b.width());
  applyTrack(spans, look);

  // Clamped so that a percentage above 100 leaves the sweep a width of 0. At 40% of a bar 300
  // wide, the sweep covers 120 to 300.
  const double used = b.width() * std::clamp<double>(static_cast<double>(weekPct_), 0, 100) / 100;
  sweepHost_->hidden = unavailable_;
  sweepHost_->setFrame(Rect::make(used, b.minY(), std::max(0.0, b.width() - used), b.height()));
  sweep_->setFrame(Rect::ofSize(sweepHost_->bounds.size));
  ensureSweep();

  applyLift(spans, look);
}

void SegmentBarView::applyTrack(const std::vector<SegmentSpan>& spans, Appearance look) {
  const Rect b = band();
  track_->setFrame(b);
  segments_->setFrame(Rect::ofSize(b.size));
  track_->backgroundColor = unavailable_ ? resolve(colors::kLabel).withAlpha(0.06) : statscolors::kViolet.withAlpha(0.12);

  noData_->hidden = !unavailable_;
  if (unavailable_) {
    const Size t = charttext::set(*noData_, L(ctx_.settings(), "暂无配额数据", "No quota data"), Theme::font(10.5),
                                  colors::kTertiaryLabel, look);
    noData_->position = {(b.width() - t.width) / 2, (b.height() - t.height) / 2};
  }

  // Afterwards sublayer i stands for segment i, which the loop below relies on.
  fitSublayers<Layer>(*segments_, segs_.size(), [] {
    auto l = Layer::create();
    l->name = "segment";
    l->anchorPoint = {0, 0};
    return l;
  });
  for (std::size_t i = 0; i < segs_.size(); ++i) {
    Layer& seg = sublayerAt<Layer>(*segments_, i);
    // The lifted segment is hidden here because lift_ draws it instead. An empty lifted_ equals no
    // index.
    seg.hidden = spans[i].w <= 0 || lifted_ == i;
    // The same gap that segmentAt leaves out, so the part drawn is the part that reacts. A span
    // narrower than the gap gets width 0.
    seg.setFrame(Rect::make(spans[i].x, 0, std::max(0.0, spans[i].w - quotabar::kGap), b.height()));
    seg.backgroundColor = segs_[i].color;
  }

  // A used percentage without recorded tokens fills plainly.
  const bool plain = !unavailable_ && segs_.empty() && weekPct_ >= 1;
  plainFill_->hidden = !plain;
  plainFill_->setFrame(Rect::make(0, 0, b.width() * std::min<double>(static_cast<double>(weekPct_), 100) / 100,
                                  b.height()));
  plainFill_->backgroundColor = statscolors::kViolet;
}

void SegmentBarView::applyLift(const std::vector<SegmentSpan>& spans, Appearance look) {
  // The index is checked before spans is read, as lifted_ can outlive the segments it pointed
  // into.
  const bool shown = lifted_ && *lifted_ < segs_.size() && spans[*lifted_].w > 0;
  lift_->hidden = !shown;
  if (!shown) {
    tip_.hide();
    return;
  }
  const Rect b = band();
  const double p = spring_.progress;
  // Negative progress must not give the shadow a negative opacity or radius.
  const double shadow = std::max(0.0, p);
  const QuotaSegment& seg = segs_[*lifted_];
  const SegmentSpan span = spans[*lifted_];
  const double w = std::max(0.0, span.w - quotabar::kGap);
  // At p = 0 this matches the segment's place in the track. At p = 1 the bottom edge is 1 point
  // higher and the top edge 5, as the height grows from 24 to 28.
  lift_->setFrame(Rect::make(span.x, b.minY() + p, w, b.height() + 4 * p));
  lift_->backgroundColor = highlighted(seg.color, 0.18);
  lift_->shadowColor = seg.color;
  lift_->shadowOpacity = 0.5 * shadow;
  lift_->shadowRadius = 8 * shadow;
  lift_->shadowOffset = {0, -2 * shadow};

  const std::string text = quotabar::tip(seg, calendar_, ctx_.settings());
  const Size box = TipBubble::sizeFor(text, 3);
  const double cx = span.x + w / 2;
  // Centred on the segment but kept within the bar: with a bar of 300 and a box of 100, centres at
  // 10 and 290 give left edges of 0 and 200. A box wider than the bar lines up on the right and
  // overhangs on the left.
  const double left = std::min(b.width() - box.width, std::max(0.0, cx - box.width / 2));
  // The box's top edge sits 10 points below the bar at p = 0 and 4 at p = 1, so the tip rises as
  // it fades in.
  const double bottom = b.minY() - box.height - 4 - (1 - p) * 6;
  tip_.show(text, Rect::make(left, bottom, box.width, box.height), 0.97, ctx_.settings(), look);
  tip_.layer().opacity = std::clamp(p, 0.0, 1.0);
}

}  // namespace gp
