/*
 * Feeds the usage snapshot and the rows into the capsules and the count pill, and places them by
 * hand in layout(). update() sets the texts and tells the switcher which capsules have data;
 * layout() gives the switcher the measured widths and takes from it which capsules show and
 * whether a click swaps them. A swap runs in steps: the click stores it, the next updateLayer()
 * slides one capsule out, that slide's completion brings in the other, and the second completion
 * ends the swap in the switcher.
 */
#include "app/widgets/HeaderStatsView.h"

#include "app/widgets/AnimationHelpers.h"
#include "app/widgets/HeaderCounts.h"
#include "app/widgets/ResetText.h"
#include "platform/graphics/AnimationKeyPaths.h"
#include "platform/ui/GestureRecognizer.h"

namespace gp {

namespace {
constexpr double kCapGap = QuotaSwitcher::kCapGap;
constexpr double kLogoTop = 1, kLogoToLine = 12, kPillToLine = 9;
}  // namespace

HeaderStatsView::HeaderStatsView(WidgetContext& ctx, bool compact)
    : ctx_(ctx), compact_(compact), switcher_(compact),
      sessionCap_(std::make_shared<QuotaCapsule>(ctx, "clock.arrow.circlepath",
                                                 L(ctx.settings(), "会话重置倒计时", "Session reset countdown"))),
      weekCap_(std::make_shared<QuotaCapsule>(ctx, "calendar", L(ctx.settings(), "本周重置", "Weekly reset"))),
      hairline_(std::make_shared<HairlineView>(ctx.settings())) {
  setFlipped(true);
  // Just one of logoView_ and countPill_ is created and the other stays null, so code using either
  // must look at compact_ first.
  if (compact_) {
    logoView_ = std::make_shared<ImageView>(ctx.appIcon());
    logoView_->setImageScaling(ImageScaling::ProportionallyUpOrDown);
    logoView_->layer()->name = "logo";
    addSubview(logoView_);
  } else {
    countPill_ = std::make_shared<CountPill>(ctx);
    countPill_->layer()->name = "counts";
    addSubview(countPill_);
  }
  hairline_->layer()->name = "underline";
  sessionCap_->layer()->name = "session";
  weekCap_->layer()->name = "week";
  for (const auto& cap : {sessionCap_, weekCap_}) {
    // Hidden until a layout has asked the switcher, so no capsule shows before it has data.
    cap->setHidden(true);
    addSubview(cap);
    // The capsules and their recognisers live inside the header.
    cap->addGestureRecognizer(
        std::make_shared<ClickGestureRecognizer>([this](GestureRecognizer&) { quotaCapClicked(); }));
  }
  addSubview(hairline_);
}

double HeaderStatsView::bandHeight() const {
  // The last 1 is the hairline. Compact: 1 + 20 + 12 + 1 = 34 points.
  return compact_ ? kLogoTop + kLogoSize + kLogoToLine + 1 : CountPill::kHeight + kPillToLine + 1;
}

Size HeaderStatsView::intrinsicContentSize() const { return {kNoIntrinsicMetric, bandHeight()}; }

// Sets the texts and collects in `changed` whether anything needs a new layout. Without a
// snapshot, or without a percentage in it, a capsule counts as unavailable but keeps its old text.
void HeaderStatsView::update(const std::vector<SessionRow>& rows, const std::optional<UsageSnapshot>& usage) {
  const AppSettings& s = ctx_.settings();
  bool session = false, week = false, changed = false;
  if (usage) {
    if (usage->sessionPct) {
      std::optional<std::string> reset;
      if (usage->sessionResetsAt) reset = ResetText::fmtResetIn(*usage->sessionResetsAt, ctx_.wallNow());
      // The cast drops the fraction, so 99.9 shows as 99 and 100 appears only when it is reached.
      // A missing reset time leaves the reset text empty.
      changed |= sessionCap_->configure(L(s, "会话", "Session"), static_cast<int>(*usage->sessionPct), reset,
                                        std::nullopt);
      session = true;
    }
    if (usage->weekPct) {
      std::optional<std::string> reset, detail;
      if (usage->weekResetsAt) {
        const auto w = ResetText::weekRemaining(*usage->weekResetsAt, ctx_.wallNow(), s.effectiveLang());
        reset = w.shortText;
        detail = w.detail;
      }
      changed |= weekCap_->configure(L(s, "本周", "Week"), static_cast<int>(*usage->weekPct), reset, detail);
      week = true;
    }
  }
  // Compared before setAvailable() overwrites the old availability. The updated_ flag forces a
  // layout on the first call, even if no capsule has data.
  changed |= session != switcher_.sessionAvailable() || week != switcher_.weekAvailable() || !updated_;
  updated_ = true;
  switcher_.setAvailable(session, week);
  // The capsules' visibility is settled in the layout, which a refresh that
  // changes nothing leaves alone (each one would draw the window again).
  if (changed) setNeedsLayout();
  if (compact_) return;
  countPill_->configure(rows.empty() ? emptyText : std::to_string(rows.size()), headerCounts(rows, s));
  // The pill's frame is set here from its size: a pill that grew (a fifth
  // status) or shrank needs the band laid out again.
  if (countPill_->intrinsicContentSize().width != countPill_->frame().size.width) setNeedsLayout();
}

void HeaderStatsView::layout() {
  View::layout();
  const Size size = bounds().size;
  // Before the band has a width there is nothing to fit, and the switcher would see a band too
  // narrow for both capsules.
  if (!(size.width > 0)) return;
  const double sessionW = sessionCap_->intrinsicContentSize().width;
  const double weekW = weekCap_->intrinsicContentSize().width;
  const Size pill = compact_ ? Size{} : countPill_->intrinsicContentSize();
  // When the switcher gives no answer, visibility, clickability and tooltips stay as they are; the
  // frames below are still set.
  if (auto v = switcher_.layout({size.width, pill.width, sessionW, weekW})) {
    sessionCap_->setHidden(v->sessionHidden);
    weekCap_->setHidden(v->weekHidden);
    const std::optional<std::string> tip =
        v->clickable ? std::optional(L(ctx_.settings(), "点击切换 会话/本周", "Click to switch session/week"))
                     : std::nullopt;
    for (const auto& cap : {sessionCap_, weekCap_}) {
      cap->setClickable(v->clickable);
      if (cap->toolTip() != tip) cap->setToolTip(tip);
    }
  }
  // The band, from the top: the pill or the icon at the left, the capsules
  // centred on it at the right, the hairline along the bottom edge.
  double centreY;
  if (compact_) {
    logoView_->setFrame(Rect::make(0, kLogoTop, kLogoSize, kLogoSize));
    centreY = kLogoTop + kLogoSize / 2;
  } else {
    countPill_->setFrame(Rect::make(0, 0, pill.width, pill.height));
    centreY = pill.height / 2;
  }
  // Works leftwards from the right edge, week first, so that it ends up rightmost. In a band 400
  // wide, a week capsule of 90 starts at 310 and the session capsule ends kCapGap before that. A
  // hidden capsule takes up neither width nor gap.
  double x = size.width;
  for (const auto& cap : {weekCap_, sessionCap_}) {
    if (cap->isHidden()) continue;
    const Size c = cap->intrinsicContentSize();
    x -= c.width;
    cap->setFrame(Rect::make(x, centreY - c.height / 2, c.width, c.height));
    x -= kCapGap;
  }
  hairline_->setFrame(Rect::make(0, size.height - 1, size.width, 1));
}

void HeaderStatsView::quotaCapClicked() {
  const auto swap = switcher_.beginSwap();
  // The switcher decides whether a swap may start; without one the click has no effect.
  if (!swap) return;
  pendingSwap_ = swap;
  setNeedsDisplay();
}

void HeaderStatsView::updateLayer() {
  if (!pendingSwap_) return;
  const QuotaSwitcher::Swap swap = *pendingSwap_;
  // Cleared before the slide starts, so another display during the animation doesn't start it
  // again.
  pendingSwap_.reset();
  QuotaCapsule& outgoing = swap.outgoing == QuotaSwitcher::Cap::week ? *weekCap_ : *sessionCap_;
  QuotaCapsule& incoming = swap.incoming == QuotaSwitcher::Cap::week ? *weekCap_ : *sessionCap_;
  // The capsules are captured by reference, which holds because the header owns them and the weak
  // binding skips the callback once the header is gone. Visibility changes between the two slides,
  // so the incoming capsule is shown only after the outgoing one has left. endSwap() comes after
  // the second slide and before the layout request, so that layout sees the finished swap.
  slideCap(outgoing, false, weak_.bind([&outgoing, &incoming](HeaderStatsView& header) {
    outgoing.setHidden(true);
    incoming.setHidden(false);
    header.setNeedsLayout();
    header.slideCap(incoming, true, header.weak_.bind([](HeaderStatsView& h) {
      h.switcher_.endSwap();
      h.setNeedsLayout();
    }));
  }));
}

// Both directions move left: the outgoing capsule goes from 0 to -24 in 0.2 s while fading out,
// the incoming one from 24 to 0 in 0.24 s while fading in. `done` runs when the animations
// complete, or at once if the capsule has no layer, so a swap can't get stuck halfway.
void HeaderStatsView::slideCap(QuotaCapsule& cap, bool entering, std::function<void()> done) {
  const std::shared_ptr<Layer>& layer = cap.layer();
  if (!layer) {
    done();
    return;
  }
  // The model rests at the end state; the animations show the way there.
  layer->opacity = entering ? 1 : 0;
  layer->transform = entering ? AffineTransform{} : AffineTransform::translation(-kSlide, 0);
  Transactions& t = ctx_.transactions();
  t.begin();
  t.setCompletion([layer, done = std::move(done)] {
    // Puts the layer back to normal before `done` hides the outgoing capsule; otherwise it would
    // be transparent and shifted when shown next. The captured pointer keeps the layer alive until
    // then.
    layer->transform = {};
    layer->opacity = 1;
    done();
  });
  BasicAnimation x = entering ? anim::basic(keypath::kTransformTranslationX, kSlide, 0.0, 0.24)
                              : anim::basic(keypath::kTransformTranslationX, 0.0, -kSlide, 0.2);
  BasicAnimation fade = entering ? anim::basic(keypath::kOpacity, 0.0, 1.0, 0.24)
                                 : anim::basic(keypath::kOpacity, 1.0, 0.0, 0.2);
  const TimingFunction timing = entering ? TimingFunction::easeOut() : TimingFunction::easeIn();
  x.timingFunction = fade.timingFunction = timing;
  t.addAnimation(layer, x, keypath::kTransformTranslationX);
  t.addAnimation(layer, fade, keypath::kOpacity);
  t.commit();
}

}  // namespace gp
