#pragma once
// A pill that joins several glass buttons side by side, with hairline
// dividers between them.
#include <memory>
#include <vector>

#include "app/widgets/GlassButton.h"
#include "app/widgets/WidgetContext.h"
#include "platform/ui/View.h"

namespace gp {

class SegmentedPill : public View {
 public:
  static constexpr double kHeight = 28;
  static constexpr double kButtonWidth = 34;

  SegmentedPill(WidgetContext& ctx, std::vector<std::shared_ptr<GlassButton>> buttons);

  Size intrinsicContentSize() const override;
  void layout() override;
  void updateLayer() override;

 private:
  WidgetContext& ctx_;
  // The buttons, each after a divider but the first.
  std::vector<std::pair<std::shared_ptr<View>, std::shared_ptr<GlassButton>>> segments_;
};

}  // namespace gp
