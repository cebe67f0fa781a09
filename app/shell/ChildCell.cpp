/*
 * Shows one session as a card whose parts are all created once and then refilled. configure()
 * turns the row into a SessionRowPlan, applies it to the parts and requests a layout; layout()
 * then places them from their measured sizes and the two flags configure() left behind. Hovering
 * changes only the lift, the rail and the step's scrolling. Sizes must therefore be read after the
 * contents are set, and a change to what is shown needs a new layout.
 */
#include "app/shell/ChildCell.h"

#include <algorithm>

#include "app/settings/Status.h"
#include "app/settings/Theme.h"
#include "app/shell/ChildCellText.h"
#include "app/shell/SessionRowPlan.h"
#include "app/widgets/ShadowsEscape.h"
#include "app/widgets/UsageText.h"
#include "platform/ui/SystemColors.h"

namespace gp {

ChildCell::ChildCell(WidgetContext& ctx, std::string id)
    : ctx_(ctx), card_(std::make_shared<GroupCard>(ctx, Theme::group(ctx.settings()))),
      rail_(std::make_shared<RailGrip>(ctx, kRailBar)), dot_(std::make_shared<StatusDot>(ctx, kDotSize, false)),
      title_(std::make_shared<Label>()),
      moon_(std::make_shared<SymbolView>("moon.zzz.fill", 15, FontWeight::Medium, colors::kSecondaryLabel)),
      usage_(std::make_shared<UsageMetricsView>(ctx)), step_(std::make_shared<MarqueeLabel>(ctx)),
      pctText_(std::make_shared<Label>()), ctxBar_(std::make_shared<ContextBarView>(ctx.settings())),
      pill_(std::make_shared<CapsuleLabel>(ctx)), agentBadge_(std::make_shared<AgentBadge>(ctx)) {
  setIdentifier(std::move(id));
  setFlipped(true);
  letShadowsEscape(*this);
  addSubview(card_);
  // The parts are children of the card, not of the cell, so their frames are in the card's
  // coordinates and they belong to the view that is lifted.
  for (const auto& v : std::initializer_list<std::shared_ptr<View>>{rail_, dot_, title_, moon_, usage_, step_, pctText_,
                                                                   ctxBar_, pill_, agentBadge_})
    card_->addSubview(v);
  card_->layer()->name = "card";
  rail_->layer()->name = "rail";
  dot_->layer()->name = "dot";
  title_->layer()->name = "title";
  moon_->layer()->name = "moon";
  usage_->layer()->name = "usage";
  step_->layer()->name = "step";
  pctText_->layer()->name = "pct";
  ctxBar_->layer()->name = "contextBar";
  pill_->layer()->name = "status";
  agentBadge_->layer()->name = "agents";
  title_->setFont(Theme::font(13, FontWeight::Medium));
  title_->setTextColor(colors::kSecondaryLabel);
  title_->setTruncation(TruncationMode::Tail);
  title_->setMaximumNumberOfLines(1);
  step_->setFont(Theme::rounded(10.5, FontWeight::Medium));
  pctText_->setFont(Theme::rounded(10.5, FontWeight::Bold));
  moon_->setHidden(true);
  // Squeezed by a wide pill, the figures are cut at their column rather than run under it.
  usage_->layer()->masksToBounds = true;
  card_->setHover(HoverLift::none, std::nullopt, std::nullopt, false);
}

void ChildCell::configure(const SessionRow& row, bool isFirst, bool isLast, bool agentExpanded, bool roundTop) {
  const AppSettings& s = ctx_.settings();
  const SessionRowPlan plan = SessionRowPlan::make(row, s, ctx_.wallNow());

  // A first card under a header is a middle slice, as the header forms the top. With roundTop it
  // becomes the top, or solo if it is also the last; a lone card under a header is the bottom
  // slice.
  SliceRole role = isLast ? SliceRole::bottom : SliceRole::middle;
  if (roundTop && isFirst) role = isLast ? SliceRole::solo : SliceRole::top;
  card_->configure(role, false, !isFirst, false, false);
  dot_->apply(row.status, row.id());
  card_->setAccent(row.status);
  rail_->setColor(Status::accent(row.status, s));

  // Kept for layout(), which runs later and no longer has the plan.
  idleLayout_ = plan.idleLayout;
  showStep_ = plan.showStep;
  if (plan.idleLayout) {
    title_->setAttributedText(ChildCellText::idleTitle(s));
  } else {
    // The label may still hold the attributed idle title of an earlier row, so that is cleared
    // before the plain text, font and colour are set.
    title_->setAttributedText(std::nullopt);
    title_->setText(plan.title);
    title_->setFont(Theme::font(14, FontWeight::Medium));
    title_->setTextColor(colors::kLabel);
  }
  moon_->setHidden(!plan.idleLayout);

  step_->setAttributedText(plan.showStep ? ChildCellText::stepText(plan.step, s) : AttributedString());
  step_->setHidden(!plan.showStep);
  if (plan.showPctText)
    pctText_->setAttributedText(UsageText::pctString(s, plan.pct));
  else
    pctText_->setAttributedText(AttributedString());
  // The percentage label above is emptied rather than hidden because layout() measures it in
  // either case; the bar has a fixed frame and can simply be hidden.
  ctxBar_->setHidden(!plan.showBar);
  if (plan.showBar) ctxBar_->configure(plan.pct);
  usage_->configure(plan.meta, plan.pct, plan.model, plan.freeMeta);

  pill_->setHidden(!plan.showPill);
  if (plan.showPill) pill_->configure(row.status, Status::label(row.status, s));
  agentBadge_->configure(plan.showAgents ? static_cast<int>(row.bgAgents) : 0, agentExpanded);

  // A reused cell shows no lift, growth or scrolling of its last use; the
  // table lifts it again when it should be.
  card_->setHover(HoverLift::none, std::nullopt, std::nullopt, false);
  rail_->setHovered(false, false);
  step_->setHovered(false);
  // Hidden parts and text widths may have changed even though the cell's own size has not.
  setNeedsLayout();
}

void ChildCell::setHovered(HoverLift lift, std::optional<Point> groupCenter, std::optional<SliceRole> groupRole,
                           bool animated) {
  card_->setHoverFrom(*this, lift, groupCenter, groupRole, animated);
  // In a lifted group only the top slice is emphasised; the others rise with it but keep a short
  // rail and a still step. An absent groupRole compares unequal, so it gives no emphasis.
  const bool emphasised = lift == HoverLift::card || (lift == HoverLift::group && groupRole == SliceRole::top);
  rail_->setHovered(emphasised, animated);
  step_->setHovered(emphasised);
}

bool ChildCell::agentBadgeHit(Point inWindow) const {
  // Without the width check a badge of no width would still be hit, since growing it by 6 on both
  // sides makes a target 12 points wide.
  if (agentBadge_->isHiddenOrHasHiddenAncestor() || agentBadge_->bounds().size.width <= 0) return false;
  return agentBadge_->bounds().insetBy(-6, -8).contains(agentBadge_->convertPointFrom(inWindow, nullptr));
}

// Returns a borrowed pointer to a part this cell owns, or null when the setting has nothing to
// point at here. Sorting and status colours have no single element, while duration and tokens
// share one text view and so give the same target.
View* ChildCell::previewFlashTarget(AppSettings::DisplayKey key) {
  const AppSettings& s = ctx_.settings();
  using K = AppSettings::DisplayKey;
  switch (key) {
    case K::statusLabels: return pill_->isHidden() ? nullptr : pill_.get();
    case K::modelLabel: return s.showModelLabel() ? usage_->modelChipView().get() : nullptr;
    case K::stepLabel: return s.showStepLabel() ? step_.get() : nullptr;
    case K::contextGauge:
      switch (s.contextGaugeStyle()) {
        case AppSettings::ContextGaugeStyle::capsule: return usage_->pctChipView().get();
        case AppSettings::ContextGaugeStyle::bar: return ctxBar_->isHidden() ? nullptr : ctxBar_.get();
        case AppSettings::ContextGaugeStyle::off: return nullptr;
      }
      return nullptr;
    case K::sortMode:
    case K::statusColors: return nullptr;
    case K::duration: return s.showDuration() ? usage_->metaTextView().get() : nullptr;
    case K::tokens: return s.showTokens() ? usage_->metaTextView().get() : nullptr;
  }
  return nullptr;
}

void ChildCell::layout() {
  View::layout();
  const Size size = bounds().size;
  const double inset = Theme::cardCellInset;
  const double w = std::max(0.0, size.width - 2 * inset), h = size.height;
  card_->setFrame(Rect::make(inset, 0, w, h));
  // The card is not flipped: y runs up from its bottom edge, so "above the
  // middle" is a larger y.
  const double mid = h / 2;
  // Places a part by its leading edge and vertical centre; a negative width becomes zero.
  auto place = [](View& v, double x, double centreY, Size s) {
    v.setFrame(Rect::make(x, centreY - s.height / 2, std::max(0.0, s.width), s.height));
  };
  place(*rail_, kRailX, mid, {kRailWidth, kRailHeight});
  const double dotX = kRailX + kRailWidth + kDotGap;
  place(*dot_, dotX, mid, {kDotSize, kDotSize});
  // With the constants as they are, the dot starts at 9 + 14 + 8 = 31 and the text column at 31 +
  // 14 + 10 = 55.
  const double textX = dotX + kDotSize + kTitleGap;

  // The right end: the pill at the inset, the agent badge against its
  // leading edge; a hidden one takes no width.
  const Size pill = pill_->isHidden() ? Size{0, CapsuleLabel::kHeight} : pill_->intrinsicContentSize();
  const double pillX = w - Theme::inset - pill.width;
  place(*pill_, pillX, mid, pill);
  const Size badge = agentBadge_->isHidden() ? Size{0, AgentBadge::kHeight} : agentBadge_->intrinsicContentSize();
  const double endX = pillX - badge.width;
  place(*agentBadge_, endX, mid, badge);
  // The limit for title, step and percentage follows whatever is shown at the right: with a
  // 60-point pill and no badge it lies 68 points before the trailing inset.
  const double textLimit = endX - kEndGap;

  const Size title = title_->intrinsicContentSize();
  const Size moon = moon_->intrinsicContentSize();
  // An idle title gives up the moon's width so that the moon fits right behind it. The inner max
  // keeps the upper bound at zero or more in a narrow card, as std::clamp requires bounds in
  // order.
  const double titleW = std::clamp(title.width, 0.0, std::max(0.0, textLimit - textX - (idleLayout_ ? moon.width : 0)));
  // A normal title is placed by its bottom edge: one 18 points high has its centre 3 + 9 = 12
  // above the middle. The idle title has no such dependence on its height.
  const double titleMid = idleLayout_ ? mid + kIdleTitleAbove : mid + kTitleAbove + title.height / 2;
  place(*title_, textX, titleMid, {titleW, title.height});
  if (idleLayout_) place(*moon_, textX + titleW, titleMid, moon);

  const double usageMid = mid - kUsageBelow - UsageMetricsView::kHeight / 2;
  const Size pct = pctText_->intrinsicContentSize();
  const double pctX = textLimit - pct.width;
  place(*pctText_, pctX, usageMid, pct);
  // The step's column depends on the settings and not on this row's figures, so steps start at the
  // same x in cards that share those settings.
  const double stepX = textX + UsageMetricsView::reservedWidth(ctx_.settings());
  // The figures end at the nearest of the text limit, 6 points before the percentage and, when a
  // step is shown, 8 points before its column. Without a step they may run on past that column.
  double usageLimit = std::min(textLimit, pctX - kPctGap);
  if (showStep_) usageLimit = std::min(usageLimit, stepX - kEndGap);
  const Size usage = usage_->intrinsicContentSize();
  place(*usage_, textX, usageMid, {std::clamp(usage.width, 0.0, std::max(0.0, usageLimit - textX)), usage.height});
  place(*step_, stepX, usageMid, {std::max(0.0, textLimit - stepX), step_->intrinsicContentSize().height});

  ctxBar_->setFrame(Rect::make(kBarInset, kBarBottom, std::max(0.0, w - 2 * kBarInset), kBarHeight));
}

// The base test decides whether the point is inside; a hit on any part is then reported as the
// cell itself, so the parts do not take clicks of their own.
View* ChildCell::hitTest(Point pointInSuperview) { return View::hitTest(pointInSuperview) ? this : nullptr; }

}  // namespace gp
