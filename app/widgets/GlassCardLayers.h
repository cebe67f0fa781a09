#pragma once
// The layers of the plain themed card: the host layer is the card (fill,
// hairline border or drop shadow), with a second shadow layer for the
// counter-glow of shadow themes and a 1-point rim highlight along the top.
#include <memory>

#include "app/settings/AppSettings.h"
#include "platform/graphics/Layer.h"

namespace gp {

class GlassCardLayers {
 public:
  // Rounds `host` and adds "counterGlow" and "rim" to it.
  GlassCardLayers(std::shared_ptr<Layer> host, double radius);

  // The card at `size` in the theme's look for `appearance`.
  void apply(Size size, const AppSettings& settings, Appearance appearance);

 private:
  void place(Size size);

  std::shared_ptr<Layer> host_;
  double radius_;
  std::shared_ptr<Layer> counterGlow_;
  std::shared_ptr<Layer> rim_;
};

}  // namespace gp
