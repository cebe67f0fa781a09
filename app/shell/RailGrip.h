#pragma once
// The accent rail at the left edge of a session card: a slim bar in the
// session's status colour, centred in a larger transparent grip that is
// the card's drag handle (an open hand over all of it). While its row is
// emphasised the bar grows to 1.35 times its height, equally up and down,
// in 0.14 s, easing out; it never grows wider.
#include <memory>

#include "app/widgets/WidgetContext.h"
#include "platform/ui/View.h"

namespace gp {

class RailGrip : public View {
 public:
  static constexpr double kBarWidth = 3;
  static constexpr double kCornerRadius = 1.5;
  static constexpr double kGrowth = 1.35;
  static constexpr double kDuration = 0.14;

  explicit RailGrip(WidgetContext& ctx, double barHeight = 18);

  void setColor(const DynamicColor& color);
  // Not cumulative: on always means 1.35 times the resting height.
  void setHovered(bool on, bool animated);

  void updateLayer() override;
  void resetCursorRects() override;

 private:
  WidgetContext& ctx_;
  std::shared_ptr<Layer> bar_;
  double baseH_;
  DynamicColor color_ = DynamicColor::fixed(Color::clear());
  bool grown_ = false;
  bool animateNext_ = false;
};

}  // namespace gp
