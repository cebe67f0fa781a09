#pragma once
// The daily token heatmap: the last 26 weeks as rounded squares, one column
// per week with Monday on top, weekday labels on the left, a date under every
// fourth week, stronger colour for more tokens, and an outline with a tip on
// the day under the pointer. Flipped: y grows downwards.
#include <memory>
#include <optional>
#include <vector>

#include "app/statswindow/HoverChart.h"
#include "app/statswindow/TipBubble.h"
#include "app/usage/DayTokens.h"
#include "app/widgets/WidgetContext.h"
#include "platform/foundation/Calendar.h"
#include "platform/graphics/ShapeLayer.h"

namespace gp {

class HeatmapView : public HoverChart {
 public:
  HeatmapView(WidgetContext& ctx, Calendar calendar);

  // New days, oldest first; the hover is dropped until the pointer moves again.
  void configure(std::vector<DayTokens> days, const DynamicColor& accent);
  void setCalendar(Calendar calendar);
  // The same data without the hover, until the pointer moves again.
  using HoverChart::dropHover;

  void updateLayer() override;

 private:
  std::optional<std::size_t> itemAt(Point p) const override;
  void placeTip(const Rect& cell, const std::string& text, Appearance look);

  WidgetContext& ctx_;
  Calendar calendar_;
  std::vector<DayTokens> days_;
  DynamicColor accent_;
  std::shared_ptr<Layer> weekdays_;
  std::shared_ptr<Layer> cells_;
  std::shared_ptr<Layer> dates_;
  std::shared_ptr<ShapeLayer> outline_;
  TipBubble tip_;
};

}  // namespace gp
