#pragma once
// The layers of the thin bars (the context gauge along a session row and the
// bar inside a quota capsule): a track, a fill from the left edge as wide as
// the percentage, and a lip that shades the top edge of both in shadow
// themes. The bars never animate.
#include <memory>

#include "app/settings/AppSettings.h"
#include "platform/graphics/GradientLayer.h"
#include "platform/graphics/Layer.h"

namespace gp {

// A dark inner edge along the top of a well, fading out over 70 % of its
// height; hidden in hairline themes.
void styleWellLip(GradientLayer& lip, const AppSettings& settings, Appearance appearance);

class BarLayers {
 public:
  static constexpr double kCornerRadius = 1.5;

  explicit BarLayers(std::shared_ptr<Layer> host);

  const std::shared_ptr<Layer>& track() const { return track_; }
  const std::shared_ptr<Layer>& fill() const { return fill_; }
  const std::shared_ptr<GradientLayer>& lip() const { return lip_; }
  int pct() const { return pct_; }

  // Clamped to 0…100.
  void setPct(int pct, Size size, const AppSettings& settings, Appearance appearance);
  void style(const AppSettings& settings, Appearance appearance);
  void layout(Size size);

 private:
  std::shared_ptr<Layer> host_;
  std::shared_ptr<Layer> track_;
  std::shared_ptr<GradientLayer> lip_;
  std::shared_ptr<Layer> fill_;
  int pct_ = 0;
};

}  // namespace gp
