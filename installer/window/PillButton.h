#pragma once
// The installer's main button: a capsule 40 points high in a solid fill
// with a white rounded title, 26 points of fill on each side of it. A
// disabled button fades its fill to 45 % and its title to 75 %; under the
// pointer an enabled one lightens its fill a little.
#include <string>

#include "platform/ui/Button.h"

namespace gp::installer {

class PillButton : public Button {
 public:
  static constexpr double kHeight = 40;
  static constexpr double kSidePadding = 26;

  explicit PillButton(std::string title = {});

  // The plain title; the button styles it itself.
  void setTitle(std::string title);
  const DynamicColor& fill() const { return fill_; }
  void setFill(const DynamicColor& fill);
  bool isHovering() const { return hovering_; }

  Size intrinsicContentSize() const override;
  void updateTrackingAreas() override;
  void mouseEntered(const Event& e) override;
  void mouseExited(const Event& e) override;
  void updateLayer() override;

 protected:
  void stateChanged() override;

 private:
  void styleTitle();

  std::string plainTitle_;
  DynamicColor fill_;
  bool hovering_ = false;
  bool titleEnabled_ = true;  // which look the styled title was built for
  bool tracking_ = false;     // the hover area is in place
};

// `c` moved `fraction` of the way toward white, its alpha kept.
Color towardWhite(Color c, double fraction);

}  // namespace gp::installer
