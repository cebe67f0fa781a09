#pragma once
// One ranked row of the distribution list: a coloured dot, the name, a bar as
// long as the row's share and the token count with its percentage. Hovering
// tints the row and shows its details in a bubble that follows the pointer
// across the row. Flipped, 28 points high.
#include <memory>
#include <optional>

#include "app/statswindow/RankedEntries.h"
#include "app/statswindow/TipOverlay.h"
#include "app/widgets/WidgetContext.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace gp {

class RankRowView : public View {
 public:
  static constexpr double kHeight = 28;
  static constexpr double kBarLeading = 160;

  explicit RankRowView(WidgetContext& ctx);

  void configure(const RankedEntry& entry, const DynamicColor& color);

  void layout() override;
  void updateLayer() override;
  void updateTrackingAreas() override;
  void mouseEntered(const Event& e) override { track(e); }
  void mouseMoved(const Event& e) override { track(e); }
  void mouseExited(const Event& e) override;

 private:
  void track(const Event& e);

  WidgetContext& ctx_;
  RankedEntry entry_;
  DynamicColor color_;
  bool hovering_ = false;
  std::optional<double> hoverX_;
  bool tracking_ = false;
  std::shared_ptr<Layer> hover_;
  std::shared_ptr<Layer> dot_;
  std::shared_ptr<Layer> track_;
  std::shared_ptr<Layer> fill_;
  std::shared_ptr<Label> name_;
  std::shared_ptr<Label> value_;
  std::shared_ptr<TipOverlay> overlay_;
};

}  // namespace gp
