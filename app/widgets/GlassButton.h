#pragma once
// A 30-point square icon button with the theme's card fill and hairline,
// lit on hover (0.15 s): the recent-projects list's pin and delete buttons.
// An unknown symbol leaves an empty square that still acts.
#include <memory>
#include <string>

#include "app/widgets/WidgetContext.h"
#include "platform/ui/Button.h"

namespace gp {

class GlassButton : public Button {
 public:
  static constexpr double kSize = 30;
  static constexpr double kIcon = 16;
  static constexpr double kHoverDuration = 0.15;

  GlassButton(WidgetContext& ctx, const std::string& symbol, Control::Action action);

  bool hovering() const { return hovering_; }
  const DynamicColor& iconColor() const { return iconColor_; }
  const std::shared_ptr<Layer>& iconLayer() const { return iconLayer_; }
  bool hasSymbol() const { return known_; }

  Size intrinsicContentSize() const override { return {kSize, kSize}; }
  void layout() override;
  void mouseEntered(const Event&) override;
  void mouseExited(const Event&) override;
  void viewDidChangeEffectiveAppearance() override;
  void viewDidMoveToHost() override;

 private:
  void setHovering(bool on);
  void applyGlass(bool animated);
  void tintIcon();

  WidgetContext& ctx_;
  std::string symbol_;
  bool known_;
  bool hovering_ = false;
  std::shared_ptr<Layer> iconLayer_;
  DynamicColor iconColor_;
};

}  // namespace gp
