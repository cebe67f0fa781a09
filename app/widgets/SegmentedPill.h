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

  const std::vector<std::shared_ptr<View>>& dividers() const { return dividers_; }
  const std::vector<std::shared_ptr<GlassButton>>& buttons() const { return buttons_; }

  Size intrinsicContentSize() const override;
  void layout() override;
  void viewDidChangeEffectiveAppearance() override;

 private:
  void restyle();

  WidgetContext& ctx_;
  std::vector<std::shared_ptr<GlassButton>> buttons_;
  std::vector<std::shared_ptr<View>> dividers_;
};

}  // namespace gp
