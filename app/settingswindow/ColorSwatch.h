#pragma once
// A round swatch of the status colour editor, 28 points square: a colour
// disc, or a rainbow ring that opens the colour panel; a selected swatch is
// ringed in the label colour. A press calls onClick.
#include <functional>
#include <optional>

#include "platform/ui/View.h"

namespace gp {

class ColorSwatch : public View {
 public:
  static constexpr double kSize = 28;

  ColorSwatch(std::optional<Color> color, bool selected, bool rainbow);

  std::function<void()> onClick;
  const std::optional<Color>& color() const { return color_; }
  bool isSelected() const { return selected_; }
  bool isRainbow() const { return rainbow_; }

  Size intrinsicContentSize() const override { return {kSize, kSize}; }
  void mouseDown(const Event&) override;
  void draw(Painter& painter, const Rect& dirtyRect) override;
  void updateLayer() override;

 private:
  std::optional<Color> color_;
  bool selected_;
  bool rainbow_;
};

}  // namespace gp
