#pragma once
// A frosted surface: a translucent fill tinted by material and appearance
// that stands in for the blur of what lies behind. Inactive surfaces turn
// more opaque and grey, as a window in the background does. Its content
// goes into it as subviews; a mask image, when set, shapes it.
#include <memory>

#include "platform/graphics/GradientLayer.h"
#include "platform/ui/View.h"

namespace gp {

enum class VisualEffectMaterial {
  Titlebar,
  Menu,
  Popover,
  Sidebar,
  HeaderView,
  Sheet,
  WindowBackground,
  HUDWindow,
  ToolTip,
  ContentBackground,
  UnderWindowBackground,
  Selection,
};
enum class VisualEffectBlending { BehindWindow, WithinWindow };
enum class VisualEffectState { FollowsWindowActiveState, Active, Inactive };

class VisualEffectView : public View {
 public:
  VisualEffectView();

  VisualEffectMaterial material() const { return material_; }
  void setMaterial(VisualEffectMaterial m);
  VisualEffectBlending blendingMode() const { return blending_; }
  void setBlendingMode(VisualEffectBlending b);
  VisualEffectState state() const { return state_; }
  void setState(VisualEffectState s);
  const std::shared_ptr<const Image>& maskImage() const { return maskImage_; }
  void setMaskImage(std::shared_ptr<const Image> image);

  // The fill as it is drawn now (top colour of the frost).
  Color fillColor() const;
  bool isActive() const;

  void layout() override;
  void viewDidChangeEffectiveAppearance() override { refresh(); }
  void viewDidMoveToHost() override { refresh(); }

 private:
  void refresh();

  VisualEffectMaterial material_ = VisualEffectMaterial::Popover;
  VisualEffectBlending blending_ = VisualEffectBlending::BehindWindow;
  VisualEffectState state_ = VisualEffectState::FollowsWindowActiveState;
  std::shared_ptr<const Image> maskImage_;
  std::shared_ptr<GradientLayer> frost_;
};

}  // namespace gp
