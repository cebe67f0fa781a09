#pragma once
// A layer that draws a path in its own coordinate space: filled, then
// stroked. strokeStart and strokeEnd (fractions of the path's length) cut the
// stroke, not the fill.
#include "platform/graphics/Layer.h"
#include "platform/graphics/StrokeStyle.h"

namespace gp {

struct ShapeProperties {
  Path path;
  Color fillColor = Color::rgb(0, 0, 0);  // clear for no fill
  FillRule fillRule = FillRule::NonZero;
  Color strokeColor = Color::clear();     // clear for no stroke
  double lineWidth = 1;
  LineCap lineCap = LineCap::Butt;
  LineJoin lineJoin = LineJoin::Miter;
  double miterLimit = 10;
  std::vector<double> lineDashPattern;
  double lineDashPhase = 0;
  double strokeStart = 0;
  double strokeEnd = 1;

  bool operator==(const ShapeProperties&) const = default;
};

class ShapeLayer : public Layer, public ShapeProperties {
 public:
  static std::shared_ptr<ShapeLayer> create();
  LayerKind kind() const override { return LayerKind::Shape; }

  std::optional<AnimationValue> value(std::string_view keyPath) const override;
  bool setValue(std::string_view keyPath, const AnimationValue& v) override;

  StrokeStyle strokeStyle() const;

 protected:
  ShapeLayer() = default;
  ShapeLayer(const ShapeLayer& o, CopyTag) : Layer(o, CopyTag{}), ShapeProperties(o) {}
  std::shared_ptr<Layer> copyProperties() const override;
};

}  // namespace gp
