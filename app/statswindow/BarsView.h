#pragma once
// The token bars of the chosen range: one bar per hour, day or month, the
// tallest (and the hovered one) at full strength and the rest at 38 %, the
// axis ticks under them and a tip over the bar under the pointer.
// Unflipped: y grows upwards from the tick row.
#include <memory>
#include <optional>
#include <vector>

#include "app/statswindow/HoverChart.h"
#include "app/statswindow/TipBubble.h"
#include "app/usage/ActivityBar.h"
#include "app/widgets/WidgetContext.h"

namespace gp {

class BarsView : public HoverChart {
 public:
  explicit BarsView(WidgetContext& ctx);

  // New bars; the hover is dropped until the pointer moves again.
  void configure(std::vector<ActivityBar> bars, const DynamicColor& accent);
  // The same data without the hover, until the pointer moves again.
  using HoverChart::dropHover;

  void updateLayer() override;

 private:
  std::optional<std::size_t> itemAt(Point p) const override;

  WidgetContext& ctx_;
  std::vector<ActivityBar> bars_;
  DynamicColor accent_;
  std::shared_ptr<Layer> barLayers_;
  std::shared_ptr<Layer> tickLayers_;
  TipBubble tip_;
};

}  // namespace gp
