#pragma once
// The dynamic colours of a ring view's layers. The layers are built once, in
// no particular appearance; each place that shows a dynamic colour (a stroke,
// a glow, a fill, a border, a gradient) is noted here and written again
// whenever the view displays, so an appearance change recolours the ring
// without restarting its animations.
#include <memory>
#include <vector>

#include "platform/graphics/Appearance.h"
#include "platform/graphics/Color.h"

namespace gp {

class Layer;
class ShapeLayer;
class GradientLayer;

class RingPaints {
 public:
  enum class Slot { Shadow, Background, Border };

  void paint(std::shared_ptr<Layer> layer, Slot slot, DynamicColor color);
  // A shape layer's stroke and its glow, in one colour.
  void strokeAndGlow(const std::shared_ptr<ShapeLayer>& layer, DynamicColor color);
  void gradient(std::shared_ptr<GradientLayer> layer, std::vector<DynamicColor> colors);

  // Writes every noted colour resolved for `appearance`.
  void apply(Appearance appearance) const;
  bool empty() const { return uses_.empty() && strokes_.empty() && gradients_.empty(); }

 private:
  struct Use {
    std::shared_ptr<Layer> layer;
    Slot slot;
    DynamicColor color;
  };
  struct GradientUse {
    std::shared_ptr<GradientLayer> layer;
    std::vector<DynamicColor> colors;
  };
  struct StrokeUse {
    std::shared_ptr<ShapeLayer> layer;
    DynamicColor color;
  };
  std::vector<Use> uses_;
  std::vector<StrokeUse> strokes_;
  std::vector<GradientUse> gradients_;
};

}  // namespace gp
