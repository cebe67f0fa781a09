#pragma once
// The soft halo behind the installer's icon: a radial gradient of the iris
// colour, strongest in the middle and gone at the edges. Clicks pass
// through it to whatever lies beneath.
#include <memory>

#include "platform/graphics/GradientLayer.h"
#include "platform/ui/View.h"

namespace gp::installer {

class GlowView : public View {
 public:
  GlowView();

  View* hitTest(Point) override { return nullptr; }
  void updateLayer() override;

 private:
  std::shared_ptr<GradientLayer> glow_;  // "glow"
};

}  // namespace gp::installer
