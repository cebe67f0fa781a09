/*
 * Stacks the Stats tab in one column: overview cards, weekly quota, heatmap, hourly bars and
 * distribution. The constructor creates the views with their fixed titles, and place computes
 * their positions from top to bottom, carrying y from one section to the next. contentHeight and
 * layout both go through place, the first only to measure and the second to set frames, so the
 * reported height agrees with what is laid out.
 */
#include "app/statswindow/StatsPage.h"

#include <algorithm>

#include "app/settings/Localization.h"
#include "app/settings/Status.h"
#include "app/settings/Theme.h"
#include "app/statswindow/StatsColors.h"
#include "platform/ui/SystemColors.h"

namespace gp {
namespace {

std::shared_ptr<Label> label(const char* name, std::string text, const FontDescriptor& font, const DynamicColor& color) {
  auto l = std::make_shared<Label>(std::move(text));
  l->layer()->name = name;
  l->setFont(font);
  l->setTextColor(color);
  l->setTruncation(TruncationMode::Tail);
  return l;
}

std::shared_ptr<Label> sectionLabel(const char* name, std::string text) {
  return label(name, std::move(text), Theme::font(12, FontWeight::Semibold), colors::kSecondaryLabel);
}

std::shared_ptr<Label> subCaption(const char* name) {
  return label(name, "", Theme::font(10), colors::kTertiaryLabel);
}

// A view may report a negative natural size; it counts as 0 here so that it cannot shift what
// follows.
Size natural(const View& v) {
  const Size s = v.intrinsicContentSize();
  return {std::max(0.0, s.width), std::max(0.0, s.height)};
}

}  // namespace

StatsPage::StatsPage(WidgetContext& ctx, const Calendar& calendar) {
  const AppSettings& s = ctx.settings();
  setFlipped(true);
  layer()->name = "statsPage";
  overview_ = sectionLabel("overviewTitle", L(s, "概览", "Overview"));
  cards_ = {std::make_shared<OverviewCard>(ctx, L(s, "总会话", "Total sessions"), Status::accent(SessionStatus::working, s)),
            std::make_shared<OverviewCard>(ctx, L(s, "已完成", "Completed"), Status::accent(SessionStatus::done, s)),
            std::make_shared<OverviewCard>(ctx, L(s, "活跃时间", "Active time"),
                                           DynamicColor::fixed(statscolors::kTime)),
            std::make_shared<OverviewCard>(ctx, L(s, "费用（估算）", "Cost (est.)"),
                                           DynamicColor::fixed(statscolors::kCost))};
  static constexpr const char* kCardNames[] = {"runsCard", "doneCard", "timeCard", "costCard"};
  // Names go by position, so kCardNames must keep the order in which cards_ is filled.
  for (std::size_t i = 0; i < cards_.size(); ++i) cards_[i]->layer()->name = kCardNames[i];
  quotaTitle_ = sectionLabel("quotaTitle", L(s, "本周配额消耗", "This week's quota"));
  quotaRange_ = subCaption("quotaRange");
  quotaUsed_ = std::make_shared<QuotaCaption>(ctx);
  quotaBar_ = std::make_shared<SegmentBarView>(ctx, calendar);
  dailyTitle_ = sectionLabel("dailyTitle", L(s, "每日 Token 用量", "Daily token usage"));
  dailyNote_ = label("dailyNote", L(s, "过去 26 周", "Last 26 weeks"), Theme::font(10.5), colors::kTertiaryLabel);
  heatmap_ = std::make_shared<HeatmapView>(ctx, calendar);
  hourTitle_ = sectionLabel("barsTitle", L(s, "按小时 Token", "Tokens by hour"));
  bars_ = std::make_shared<BarsView>(ctx);
  distTitle_ = sectionLabel("distributionTitle", L(s, "分布", "Distribution"));
  distCap_ = subCaption("distributionCaption");
  modeSeg_ = std::make_shared<SegmentedControl>(std::vector<std::string>{
      L(s, "按天", "By day"), L(s, "按项目", "By project"), L(s, "按模型", "By model"), L(s, "按任务", "By task")});
  modeSeg_->layer()->name = "modeControl";
  // Starts on the first mode, by day.
  modeSeg_->setSelectedSegment(0);
  list_ = std::make_shared<DistributionList>(ctx);

  // The explicit element type converts the different view pointers to one base type, so a single
  // loop can add them all. A view left out of this list would be given a frame but never be shown.
  for (const std::shared_ptr<View>& v : std::initializer_list<std::shared_ptr<View>>{
           overview_, cards_[0], cards_[1], cards_[2], cards_[3], quotaTitle_, quotaUsed_, quotaRange_, quotaBar_,
           dailyTitle_, dailyNote_, heatmap_, hourTitle_, bars_, distTitle_, distCap_, modeSeg_, list_}) {
    addSubview(v);
  }
}

// Only these two views are given a calendar at construction, so they are the ones to update when
// it changes.
void StatsPage::setCalendar(const Calendar& calendar) {
  quotaBar_->setCalendar(calendar);
  heatmap_->setCalendar(calendar);
}

double StatsPage::contentHeight(double width) const { return place(width, false); }

void StatsPage::layout() {
  View::layout();
  place(bounds().size.width, true);
}

// Returns the full height for the given width and sets frames only if apply is true. Every y here
// must advance the same way in both modes, or the measured height would no longer fit the layout.
double StatsPage::place(double width, bool apply) const {
  const double pad = Theme::pad;
  const double inner = std::max(0.0, width - 2 * pad);
  auto put = [apply](View& v, Rect r) {
    if (apply) v.setFrame(r);
  };
  // A label at the left margin, as wide as its text allows.
  auto leftLabel = [&](Label& l, double top, double maxWidth) {
    // Returns the label's bottom edge, which callers use as the next y. A text wider than maxWidth
    // is narrowed and gets a tail ellipsis; its height stays natural.
    const Size s = natural(l);
    put(l, Rect::make(pad, top, std::min(s.width, std::max(0.0, maxWidth)), s.height));
    return top + s.height;
  };

  double y = leftLabel(*overview_, pad, inner);
  y += 8;
  // Two columns with one gap between them: an inner width of 300 and a gap of 10 would give cards
  // of 145.
  const double cardW = std::max(0.0, (inner - Theme::gap) / 2);
  double cardH = (kMinGridHeight - Theme::gap) / 2;
  // All cards share one height: the tallest card's need, but no less than half the minimum grid
  // height after the gap.
  for (const auto& card : cards_) cardH = std::max(cardH, card->fittingHeight());
  for (std::size_t i = 0; i < cards_.size(); ++i) {
    // The remainder picks the column and the quotient the row, so card 3 goes to the right of the
    // second row.
    const double x = pad + static_cast<double>(i % 2) * (cardW + Theme::gap);
    put(*cards_[i], Rect::make(x, y + static_cast<double>(i / 2) * (cardH + Theme::gap), cardW, cardH));
  }
  // Counts exactly two rows, which holds for the four cards; more of them would need this changed
  // too.
  y += 2 * cardH + Theme::gap + 16;

  y = leftLabel(*quotaTitle_, y, inner) + 3;
  const Size used = natural(*quotaUsed_);
  const Size period = natural(*quotaRange_);
  // The used caption keeps its natural width and the range gives way: with 300 inside and 60 used,
  // the range gets at most 232. An empty used caption takes no room and no gap.
  const double periodRoom = inner - (used.width > 0 ? used.width + 8 : 0);
  put(*quotaRange_, Rect::make(pad, y, std::clamp(period.width, 0.0, std::max(0.0, periodRoom)), period.height));
  // Aligned to the right margin and centred on the range's height, which alone decides how far y
  // moves on.
  put(*quotaUsed_, Rect::make(width - pad - used.width, y + (period.height - used.height) / 2, used.width, used.height));
  y += period.height + 8;
  put(*quotaBar_, Rect::make(pad, y, inner, kQuotaBarHeight));
  y += kQuotaBarHeight + 16;

  const double dailyTop = y;
  y = leftLabel(*dailyTitle_, y, inner);
  const Size note = natural(*dailyNote_);
  // On the title's first baseline.
  const double noteTop = dailyTop + dailyTitle_->firstBaselineOffsetFromTop() - dailyNote_->firstBaselineOffsetFromTop();
  put(*dailyNote_, Rect::make(width - pad - note.width, noteTop, note.width, note.height));
  y += 8;
  put(*heatmap_, Rect::make(pad, y, inner, kHeatmapHeight));
  y += kHeatmapHeight + 16;

  y = leftLabel(*hourTitle_, y, inner) + 8;
  put(*bars_, Rect::make(pad, y, inner, kBarsHeight));
  y += kBarsHeight + 16;

  const double distTop = y;
  const Size distTitle = natural(*distTitle_);
  y = leftLabel(*distTitle_, y, inner);
  const Size cap = natural(*distCap_);
  // The title takes its natural width first, and the caption gets what remains after a gap of 8,
  // down to nothing.
  const double capW = std::clamp(cap.width, 0.0, std::max(0.0, inner - distTitle.width - 8));
  const double capTop = distTop + distTitle_->firstBaselineOffsetFromTop() - distCap_->firstBaselineOffsetFromTop();
  put(*distCap_, Rect::make(width - pad - capW, capTop, capW, cap.height));
  y += 8;
  // The control may grow with its content but never gets lower than its standard height.
  const double segH = std::max(SegmentedControl::kHeight, natural(*modeSeg_).height);
  put(*modeSeg_, Rect::make(pad, y, inner, segH));
  y += segH + 10;
  // The list reports its own height, so the page grows and shrinks with its rows. Whoever changes
  // the rows has to have the page measured and laid out again.
  const double listH = list_->contentHeight();
  put(*list_, Rect::make(pad, y, inner, listH));
  // The bottom margin matches the one above the first title.
  return y + listH + pad;
}

}  // namespace gp
