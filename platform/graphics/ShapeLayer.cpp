/*
 * Maps key paths to the shape's typed fields for reading and writing as an AnimationValue, and
 * passes keys it does not know on to Layer. A key added to one of the two lookups needs its twin
 * in the other, or it can be read but not set.
 */
#include "platform/graphics/ShapeLayer.h"

namespace gp {

std::shared_ptr<ShapeLayer> ShapeLayer::create() { return std::shared_ptr<ShapeLayer>(new ShapeLayer()); }

std::shared_ptr<Layer> ShapeLayer::copyProperties() const {
  return copyInOneAllocation(*this);
}

// The braces fill StrokeStyle by position, so the order here matters; strokeStart and strokeEnd
// are not carried along.
StrokeStyle ShapeLayer::strokeStyle() const {
  return {lineWidth, lineCap, lineJoin, miterLimit, lineDashPattern, lineDashPhase};
}

std::optional<AnimationValue> ShapeLayer::value(std::string_view keyPath) const {
  if (keyPath == "path") return path;
  if (keyPath == "fillColor") return fillColor;
  if (keyPath == "strokeColor") return strokeColor;
  if (keyPath == "lineWidth") return lineWidth;
  if (keyPath == "miterLimit") return miterLimit;
  if (keyPath == "lineDashPattern") return lineDashPattern;
  if (keyPath == "lineDashPhase") return lineDashPhase;
  if (keyPath == "strokeStart") return strokeStart;
  if (keyPath == "strokeEnd") return strokeEnd;
  return Layer::value(keyPath);
}

// A known key with a value of the wrong type returns false and leaves the field as it was, without
// asking Layer.
bool ShapeLayer::setValue(std::string_view keyPath, const AnimationValue& v) {
  if (keyPath == "path") {
    if (const auto* p = std::get_if<Path>(&v)) return path = *p, true;
    return false;
  }
  if (keyPath == "fillColor" || keyPath == "strokeColor") {
    const auto* c = std::get_if<Color>(&v);
    if (!c) return false;
    (keyPath == "fillColor" ? fillColor : strokeColor) = *c;
    return true;
  }
  if (keyPath == "lineDashPattern") {
    if (const auto* l = std::get_if<std::vector<double>>(&v)) return lineDashPattern = *l, true;
    return false;
  }
  // Null when v holds no double, and then && stops before the dereference. The comma drops the
  // assigned number, so setting lineWidth to 0 still returns true.
  const double* d = std::get_if<double>(&v);
  if (keyPath == "lineWidth") return d && (lineWidth = *d, true);
  if (keyPath == "miterLimit") return d && (miterLimit = *d, true);
  if (keyPath == "lineDashPhase") return d && (lineDashPhase = *d, true);
  if (keyPath == "strokeStart") return d && (strokeStart = *d, true);
  if (keyPath == "strokeEnd") return d && (strokeEnd = *d, true);
  return Layer::setValue(keyPath, v);
}

}  // namespace gp
