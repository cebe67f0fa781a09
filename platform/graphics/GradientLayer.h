#pragma once
// A layer filled with a gradient over its bounds. Points are in the unit
// square of the bounds ((0, 0) the minimum corner, (1, 1) the maximum one):
//   axial:  colours run from startPoint to endPoint;
//   radial: centred on startPoint, reaching endPoint's distance on each axis;
//   conic:  swept round startPoint, starting in the direction of endPoint.
// Locations (0…1, may lie outside) place the colours; empty spaces them evenly.
#include "platform/graphics/Layer.h"

namespace gp {

enum class GradientType { Axial, Radial, Conic };

struct GradientProperties {
  GradientType type = GradientType::Axial;
  std::vector<Color> colors;
  std::vector<double> locations;
  Point startPoint{0.5, 0};
  Point endPoint{0.5, 1};
};

class GradientLayer : public Layer, public GradientProperties {
 public:
  static std::shared_ptr<GradientLayer> create();
  LayerKind kind() const override { return LayerKind::Gradient; }

  std::optional<AnimationValue> value(std::string_view keyPath) const override;
  bool setValue(std::string_view keyPath, const AnimationValue& v) override;

  // The locations in use: the given ones when there is one per colour,
  // else evenly spaced.
  std::vector<double> effectiveLocations() const;

 protected:
  GradientLayer() = default;
  GradientLayer(const GradientLayer& o, CopyTag) : Layer(o, CopyTag{}), GradientProperties(o) {}
  std::shared_ptr<Layer> copyProperties() const override;
};

}  // namespace gp
