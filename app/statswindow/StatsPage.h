#pragma once
// The scrolling page of the Stats tab, top to bottom: the overview grid of
// four cards, this week's quota (period, used share, bar), the daily heatmap
// of the last 26 weeks, the token bars of the range, and the distribution
// list with its mode control. It owns those views and places them by frames
// for its width; its owner fills them. Flipped.
#include <array>
#include <memory>

#include "app/statswindow/BarsView.h"
#include "app/statswindow/DistributionList.h"
#include "app/statswindow/HeatmapView.h"
#include "app/statswindow/OverviewCard.h"
#include "app/statswindow/QuotaCaption.h"
#include "app/statswindow/SegmentBarView.h"
#include "app/widgets/WidgetContext.h"
#include "platform/foundation/Calendar.h"
#include "platform/ui/Label.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/View.h"

namespace gp {

class StatsPage : public View {
 public:
  // The overview grid's least height; it grows when its cards' text needs
  // more (a Chinese face's taller lines).
  static constexpr double kMinGridHeight = 158;
  static constexpr double kQuotaBarHeight = 52;
  static constexpr double kHeatmapHeight = 130;
  static constexpr double kBarsHeight = 68;

  StatsPage(WidgetContext& ctx, const Calendar& calendar);

  // The overview cards: sessions, completed, active time, cost.
  OverviewCard& runsCard() { return *cards_[0]; }
  OverviewCard& doneCard() { return *cards_[1]; }
  OverviewCard& timeCard() { return *cards_[2]; }
  OverviewCard& costCard() { return *cards_[3]; }
  Label& quotaPeriod() { return *quotaRange_; }
  QuotaCaption& quotaUsed() { return *quotaUsed_; }
  SegmentBarView& quotaBar() { return *quotaBar_; }
  HeatmapView& heatmap() { return *heatmap_; }
  Label& barsTitle() { return *hourTitle_; }
  BarsView& bars() { return *bars_; }
  Label& distributionCaption() { return *distCap_; }
  SegmentedControl& modeControl() { return *modeSeg_; }
  DistributionList& list() { return *list_; }

  void setCalendar(const Calendar& calendar);

  // The height the page needs at `width`.
  double contentHeight(double width) const;
  void layout() override;

 private:
  // Places every part for `width` (when `apply`) and returns the page height.
  double place(double width, bool apply) const;

  std::shared_ptr<Label> overview_;
  std::array<std::shared_ptr<OverviewCard>, 4> cards_;
  std::shared_ptr<Label> quotaTitle_;
  std::shared_ptr<Label> quotaRange_;
  std::shared_ptr<QuotaCaption> quotaUsed_;
  std::shared_ptr<SegmentBarView> quotaBar_;
  std::shared_ptr<Label> dailyTitle_;
  std::shared_ptr<Label> dailyNote_;
  std::shared_ptr<HeatmapView> heatmap_;
  std::shared_ptr<Label> hourTitle_;
  std::shared_ptr<BarsView> bars_;
  std::shared_ptr<Label> distTitle_;
  std::shared_ptr<Label> distCap_;
  std::shared_ptr<SegmentedControl> modeSeg_;
  std::shared_ptr<DistributionList> list_;
};

}  // namespace gp
