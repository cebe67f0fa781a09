#pragma once
// The token bars of the chosen range: one bar per hour, day or month, the
// tallest (and the hovered one) at full strength and the rest at 38 %, the
// axis ticks under them and a tip over the bar under the pointer.
// Unflipped: y grows upwards from the tick row.
#include <memory>
#include <optional>
#include <vector>

#include "app/statswindow/HoverLatch.h"
#include "app/statswindow/TipBubble.h"
#include "app/usage/ActivityBar.h"
#include "app/widgets/WidgetContext.h"
#include "platform/ui/View.h"

namespace gp {

class BarsView : public View {
 public:
  explicit BarsView(WidgetContext& ctx);

  // New bars; the hover is dropped until the pointer moves again.
  void configure(std::vector<ActivityBar> bars, const DynamicColor& accent);
  // The same data without the hover, until the pointer moves again.
  void dropHover();
  std::optional<std::size_t> hoverIndex() const { return hover_; }

  void updateLayer() override;
  void updateTrackingAreas() override;
  void mouseEntered(const Event& e) override { mouseMoved(e); }
  void mouseMoved(const Event& e) override;
  void mouseExited(const Event& e) override;

 private:
  void setHover(std::optional<std::size_t> hover);

  WidgetContext& ctx_;
  std::vector<ActivityBar> bars_;
  DynamicColor accent_;
  std::optional<std::size_t> hover_;
  bool tracking_ = false;
  HoverLatch latch_;
  std::shared_ptr<Layer> barLayers_;
  std::shared_ptr<Layer> tickLayers_;
  TipBubble tip_;
};

}  // namespace gp
