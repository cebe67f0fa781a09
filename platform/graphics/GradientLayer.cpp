/*
 * Lets animations read and write the gradient's properties by key path, handing any other path on
 * to Layer. A write whose value holds the wrong type returns false and changes nothing.
 */
#include "platform/graphics/GradientLayer.h"

namespace gp {

std::shared_ptr<GradientLayer> GradientLayer::create() {
  return std::shared_ptr<GradientLayer>(new GradientLayer());
}

std::shared_ptr<Layer> GradientLayer::copyProperties() const {
  return copyInOneAllocation(*this);
}

std::vector<double> GradientLayer::effectiveLocations() const {
  if (locations.size() == colors.size()) return locations;
  std::vector<double> even(colors.size());
  // Three colours get 0, 0.5 and 1; a single one gets 0, which avoids dividing zero by zero.
  for (size_t i = 0; i < even.size(); ++i)
    even[i] = even.size() > 1 ? static_cast<double>(i) / static_cast<double>(even.size() - 1) : 0;
  return even;
}

std::optional<AnimationValue> GradientLayer::value(std::string_view keyPath) const {
  if (keyPath == "colors") return colors;
  // Reads the locations in use, so there is one per colour even when none were set; setValue
  // stores the list as given.
  if (keyPath == "locations") return effectiveLocations();
  if (keyPath == "startPoint") return startPoint;
  if (keyPath == "endPoint") return endPoint;
  return Layer::value(keyPath);
}

bool GradientLayer::setValue(std::string_view keyPath, const AnimationValue& v) {
  if (keyPath == "colors") {
    if (const auto* c = std::get_if<std::vector<Color>>(&v)) return colors = *c, true;
    return false;
  }
  if (keyPath == "locations") {
    if (const auto* l = std::get_if<std::vector<double>>(&v)) return locations = *l, true;
    return false;
  }
  if (keyPath == "startPoint" || keyPath == "endPoint") {
    const auto* p = std::get_if<Point>(&v);
    if (!p) return false;
    (keyPath == "startPoint" ? startPoint : endPoint) = *p;
    return true;
  }
  return Layer::setValue(keyPath, v);
}

}  // namespace gp
