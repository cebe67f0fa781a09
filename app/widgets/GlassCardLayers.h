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
  GlassCardLayers(std::shared_ptr<Layer> host, double radius);

  const std::shared_ptr<Layer>& host() const { return host_; }
  const std::shared_ptr<Layer>& counterGlow() const { return counterGlow_; }
  const std::shared_ptr<Layer>& rim() const { return rim_; }
  double radius() const { return radius_; }

  void layout(Size size);
  void apply(const AppSettings& settings, Appearance appearance);

 private:
  std::shared_ptr<Layer> host_;
  double radius_;
  std::shared_ptr<Layer> counterGlow_;
  std::shared_ptr<Layer> rim_;
};

}  // namespace gp
