#pragma once
// The round disclosure button of a group header: a 25-point disc with a
// chevron pointing right while the group is collapsed and down while it is
// expanded, lit on hover. It has no action of its own: a click is left to
// the enclosing view.
#include <memory>

#include "app/widgets/SymbolView.h"
#include "app/widgets/WidgetContext.h"
#include "platform/ui/View.h"

namespace gp {

class DiscButton : public View {
 public:
  static constexpr double kSize = 25;
  static constexpr double kChevron = 13;

  explicit DiscButton(WidgetContext& ctx);

  // The chevron is drawn again only when the value changes.
  void configure(bool collapsed);

  Size intrinsicContentSize() const override { return {kSize, kSize}; }
  void layout() override;
  void updateLayer() override;
  void updateTrackingAreas() override;
  void mouseEntered(const Event&) override;
  void mouseExited(const Event&) override;
  void resetCursorRects() override;

 private:
  void setHovering(bool on);

  WidgetContext& ctx_;
  std::shared_ptr<Layer> disc_;
  std::shared_ptr<SymbolView> chevron_;
  bool collapsed_ = false;
  bool hovering_ = false;
  bool trackingInstalled_ = false;
};

}  // namespace gp
