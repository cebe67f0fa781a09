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

  // Adds "track", "fill" and "lip" to `host`, in that order.
  explicit BarLayers(std::shared_ptr<Layer> host);

  // The bar at `size` filled to `pct` (clamped to 0…100), in the colours of
  // `appearance`.
  void apply(Size size, int pct, const AppSettings& settings, Appearance appearance);

 private:
  std::shared_ptr<Layer> host_;
  std::shared_ptr<Layer> track_;
  std::shared_ptr<GradientLayer> lip_;
  std::shared_ptr<Layer> fill_;
};

}  // namespace gp
