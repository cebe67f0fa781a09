#pragma once
// A 30-point square icon button with the theme's card fill and hairline,
// lit on hover (0.15 s): the recent-projects list's pin and delete buttons.
// An unknown symbol leaves an empty square that still acts.
#include <memory>
#include <string>

#include "app/widgets/SymbolView.h"
#include "app/widgets/WidgetContext.h"
#include "platform/ui/Button.h"

namespace gp {

class GlassButton : public Button {
 public:
  static constexpr double kSize = 30;
  static constexpr double kIcon = 16;
  static constexpr double kHoverDuration = 0.15;

  GlassButton(WidgetContext& ctx, const std::string& symbol, Control::Action action);

  Size intrinsicContentSize() const override { return {kSize, kSize}; }
  void layout() override;
  void updateLayer() override;
  void mouseEntered(const Event&) override;
  void mouseExited(const Event&) override;

 private:
  void setHovering(bool on);

  WidgetContext& ctx_;
  bool hovering_ = false;
  bool animateNext_ = false;  // the next display fades the glass (a hover change)
  std::shared_ptr<SymbolView> icon_;
};

}  // namespace gp
