#pragma once
// The weekly quota bar: a 24-point rounded track, 6 points below the top of
// the view, filled to the week's used percentage with one segment per day in
// proportion to that day's tokens; a soft violet highlight sweeps across the
// part still left. Resting the pointer on a day lifts its segment on a
// spring and hangs a tip under the bar. Without quota data it shows a grey
// track saying so. Unflipped: y grows upwards.
#include <memory>
#include <optional>
#include <vector>

#include "app/statswindow/LiftSpring.h"
#include "app/statswindow/QuotaSegments.h"
#include "app/statswindow/HoverChart.h"
#include "app/statswindow/TipBubble.h"
#include "app/widgets/WidgetContext.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/LoopHandle.h"
#include "platform/graphics/GradientLayer.h"
#include "platform/foundation/WeakPtr.h"

namespace gp {

class SegmentBarView : public HoverChart {
 public:
  static constexpr double kBarHeight = 24;
  static constexpr double kTopGap = 6;
  static constexpr double kRadius = 7;

  SegmentBarView(WidgetContext& ctx, Calendar calendar);
  ~SegmentBarView() override;

  // The days of the quota week with tokens (oldest first) and the week's
  // used percentage. Leaves the unavailable state; drops hover and lift.
  void configure(const std::vector<DayTokens>& days, std::int64_t weekPct);
  void setUnavailable();
  // Whether a segment is hovered or still settling from its lift.
  bool isLifted() const;
  void setCalendar(Calendar calendar);

  void updateLayer() override;

 private:
  std::optional<std::size_t> itemAt(Point p) const override;
  void hoverDidChange(std::optional<std::size_t> before) override;
  Rect band() const;
  void startSpring();
  void tick();
  void applyTrack(const std::vector<SegmentSpan>& spans, Appearance look);
  void applyLift(const std::vector<SegmentSpan>& spans, Appearance look);
  void ensureSweep();

  WidgetContext& ctx_;
  Calendar calendar_;
  std::vector<QuotaSegment> segs_;
  bool unavailable_ = false;
  std::int64_t weekPct_ = 0;
  // The segment drawn lifted: the hovered one, or the last one until it has settled.
  std::optional<std::size_t> lifted_;
  LiftSpring spring_;
  LoopHandle springTimer_;

  std::shared_ptr<Layer> track_;
  std::shared_ptr<Layer> segments_;
  std::shared_ptr<Layer> plainFill_;
  std::shared_ptr<CrispTextLayer> noData_;
  std::shared_ptr<Layer> sweepHost_;
  std::shared_ptr<GradientLayer> sweep_;
  std::shared_ptr<Layer> lift_;
  TipBubble tip_;
  WeakPtrFactory<SegmentBarView> weak_{this};  // last
};

}  // namespace gp
