// Key-path access to a layer's animatable properties. Parts of the transform
// ("transform.scale.y", "transform.rotation.z" …) read and replace one part of
// its decomposition and keep the others.
#include <cmath>
#include <cstring>

#include "platform/graphics/Layer.h"

namespace gp {
namespace {

// A key against a name: lengths first, then the bytes. Each moving layer's
// animations look their keys up at every frame, most names failing at once.
template <size_t N>
bool is(std::string_view key, const char (&name)[N]) {
  // N counts the literal's closing zero byte, so "scale" has N = 6 and 5 bytes are compared.
  // Testing the length first keeps memcmp inside the key and stops "scale" from matching
  // "scale.x".
  return key.size() == N - 1 && std::memcmp(key.data(), name, N - 1) == 0;
}

// Takes a value only when it holds a double; a point, size, colour or path gives none, which the
// setters turn into false.
std::optional<double> number(const AnimationValue& v) {
  if (const double* d = std::get_if<double>(&v)) return *d;
  return std::nullopt;
}

// Returns a pointer into `v`, good only while `v` lives, or null when it holds another type. The
// match is exact: a Size does not pass as a Point.
template <typename T>
const T* as(const AnimationValue& v) {
  return std::get_if<T>(&v);
}

// "transform" and its parts.
std::optional<AnimationValue> transformValue(const AffineTransform& t, std::string_view part) {
  // The whole matrix is handed back before any decomposition, so reading "transform" adds no
  // rounding.
  if (part.empty()) return t;
  AffineTransform::Parts p = t.decompose();
  // One number has to stand for both axes, so their mean is given: scales of 2 and 4 read as 3.
  // Writing that 3 back sets both axes to 3, so this part does not round-trip when the scales
  // differ.
  if (is(part, "scale")) return (p.scaleX + p.scaleY) / 2;
  if (is(part, "scale.x")) return p.scaleX;
  if (is(part, "scale.y")) return p.scaleY;
  if (is(part, "rotation") || is(part, "rotation.z")) return p.rotation;
  if (is(part, "translation")) return Size{p.translateX, p.translateY};
  if (is(part, "translation.x")) return p.translateX;
  if (is(part, "translation.y")) return p.translateY;
  return std::nullopt;
}

// Works by decomposing, changing one part and composing again. `t` is assigned only once the part
// and the value's type have both been accepted, so a false return leaves the transform as it was.
bool setTransformValue(AffineTransform& t, std::string_view part, const AnimationValue& v) {
  if (part.empty()) {
    if (const auto* m = as<AffineTransform>(v)) return t = *m, true;
    return false;
  }
  AffineTransform::Parts p = t.decompose();
  // The one part that takes a pair, so it is handled before the value is required to be a number.
  // Reading it gives a Size, but a Point is accepted here too.
  if (is(part, "translation")) {
    if (const auto* s = as<Size>(v)) p.translateX = s->width, p.translateY = s->height;
    else if (const auto* q = as<Point>(v)) p.translateX = q->x, p.translateY = q->y;
    else return false;
    t = AffineTransform::compose(p);
    return true;
  }
  std::optional<double> d = number(v);
  if (!d) return false;
  // Sets both axes, so a layer scaled unevenly becomes evenly scaled.
  if (is(part, "scale")) p.scaleX = p.scaleY = *d;
  else if (is(part, "scale.x")) p.scaleX = *d;
  else if (is(part, "scale.y")) p.scaleY = *d;
  else if (is(part, "rotation") || is(part, "rotation.z")) p.rotation = *d;
  else if (is(part, "translation.x")) p.translateX = *d;
  else if (is(part, "translation.y")) p.translateY = *d;
  else return false;
  t = AffineTransform::compose(p);
  return true;
}

// Point- and size-valued properties with ".x"/".y" or ".width"/".height".
std::optional<AnimationValue> pointValue(Point p, std::string_view part) {
  // With no part named the result is a Point; with "x" or "y" it is a double. Whoever writes a
  // value back must keep to the same type.
  if (part.empty()) return p;
  if (is(part, "x")) return p.x;
  if (is(part, "y")) return p.y;
  return std::nullopt;
}

// An empty part wants a whole Point, and "x" or "y" wants a number and leaves the other coordinate
// alone. Anything else returns false with `p` unchanged.
bool setPointValue(Point& p, std::string_view part, const AnimationValue& v) {
  if (part.empty()) {
    if (const auto* q = as<Point>(v)) return p = *q, true;
    return false;
  }
  std::optional<double> d = number(v);
  if (!d) return false;
  if (is(part, "x")) return p.x = *d, true;
  if (is(part, "y")) return p.y = *d, true;
  return false;
}

std::optional<AnimationValue> sizeValue(Size s, std::string_view part) {
  if (part.empty()) return s;
  if (is(part, "width")) return s.width;
  if (is(part, "height")) return s.height;
  return std::nullopt;
}

// Stricter than "transform.translation": the whole value must be a Size, and a Point is refused.
bool setSizeValue(Size& s, std::string_view part, const AnimationValue& v) {
  if (part.empty()) {
    if (const auto* q = as<Size>(v)) return s = *q, true;
    return false;
  }
  std::optional<double> d = number(v);
  if (!d) return false;
  if (is(part, "width")) return s.width = *d, true;
  if (is(part, "height")) return s.height = *d, true;
  return false;
}

// Splits "a.b.c" into "a" and "b.c".
std::pair<std::string_view, std::string_view> head(std::string_view path) {
  size_t dot = path.find('.');
  // A path without a dot has an empty rest, and so has one ending in a dot, so "opacity." is
  // treated like "opacity". Both halves are views into the caller's string and copy nothing.
  if (dot == std::string_view::npos) return {path, {}};
  return {path.substr(0, dot), path.substr(dot + 1)};
}

}  // namespace

// Splits off the first name, and lets the structured properties interpret the rest.
// "bounds.size.width" becomes "bounds" and "size.width", then "size" and "width", and ends in
// sizeValue; "bounds.size" arrives there with an empty leaf and gives the whole Size.
std::optional<AnimationValue> Layer::value(std::string_view keyPath) const {
  auto [key, rest] = head(keyPath);
  if (is(key, "transform")) return transformValue(transform, rest);
  if (is(key, "position")) return pointValue(position, rest);
  if (is(key, "anchorPoint")) return pointValue(anchorPoint, rest);
  if (is(key, "shadowOffset")) return sizeValue(shadowOffset, rest);
  if (is(key, "bounds")) {
    if (rest.empty()) return bounds;
    auto [sub, leaf] = head(rest);
    if (is(sub, "origin")) return pointValue(bounds.origin, leaf);
    if (is(sub, "size")) return sizeValue(bounds.size, leaf);
    return std::nullopt;
  }
  // The properties below have no parts, so "opacity.x" ends here instead of being read as
  // "opacity".
  if (!rest.empty()) return std::nullopt;
  if (is(key, "opacity")) return opacity;
  if (is(key, "zPosition")) return zPosition;
  if (is(key, "cornerRadius")) return cornerRadius;
  if (is(key, "borderWidth")) return borderWidth;
  if (is(key, "borderColor")) return borderColor;
  if (is(key, "backgroundColor")) return backgroundColor;
  if (is(key, "shadowColor")) return shadowColor;
  if (is(key, "shadowOpacity")) return shadowOpacity;
  if (is(key, "shadowRadius")) return shadowRadius;
  // An unset shadow path reads as an empty one, so the key still yields a Path. setValue turns an
  // empty path back into unset, which keeps the round trip intact.
  if (is(key, "shadowPath")) return shadowPath.value_or(Path());
  if (is(key, "hidden")) return hidden ? 1.0 : 0.0;
  return std::nullopt;
}

// Mirrors value(): a property added to one needs its line in the other, with the same value type.
// Numbers are stored as given, without clamping, so an opacity of 1.5 stays 1.5 in the model.
bool Layer::setValue(std::string_view keyPath, const AnimationValue& v) {
  auto [key, rest] = head(keyPath);
  if (is(key, "transform")) return setTransformValue(transform, rest, v);
  if (is(key, "position")) return setPointValue(position, rest, v);
  if (is(key, "anchorPoint")) return setPointValue(anchorPoint, rest, v);
  if (is(key, "shadowOffset")) return setSizeValue(shadowOffset, rest, v);
  if (is(key, "bounds")) {
    if (rest.empty()) {
      if (const auto* r = as<Rect>(v)) return bounds = *r, true;
      return false;
    }
    auto [sub, leaf] = head(rest);
    if (is(sub, "origin")) return setPointValue(bounds.origin, leaf, v);
    if (is(sub, "size")) return setSizeValue(bounds.size, leaf, v);
    return false;
  }
  if (!rest.empty()) return false;
  // From here the value's type picks the group of names to try. A colour offered to "opacity"
  // fails inside this block, and a number offered to "borderColor" falls through to the last
  // false.
  if (const auto* c = as<Color>(v)) {
    if (is(key, "borderColor")) return borderColor = *c, true;
    if (is(key, "backgroundColor")) return backgroundColor = *c, true;
    if (is(key, "shadowColor")) return shadowColor = *c, true;
    return false;
  }
  if (is(key, "shadowPath")) {
    const auto* p = as<Path>(v);
    if (!p) return false;
    if (p->isEmpty()) shadowPath.reset();
    else shadowPath = *p;
    return true;
  }
  std::optional<double> d = number(v);
  if (!d) return false;
  if (is(key, "opacity")) return opacity = *d, true;
  if (is(key, "zPosition")) return zPosition = *d, true;
  if (is(key, "cornerRadius")) return cornerRadius = *d, true;
  if (is(key, "borderWidth")) return borderWidth = *d, true;
  if (is(key, "shadowOpacity")) return shadowOpacity = *d, true;
  if (is(key, "shadowRadius")) return shadowRadius = *d, true;
  // Hidden travels as a number and switches halfway: 0.49 shows the layer, 0.5 hides it.
  if (is(key, "hidden")) return hidden = *d >= 0.5, true;
  return false;
}

}  // namespace gp
