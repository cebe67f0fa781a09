#pragma once
// The typed value an animation carries for its key path: a number ("opacity",
// "position.x"), a point ("position"), a size, a rectangle ("bounds"), a
// colour, a transform, a path ("path", "shadowPath"), a list of numbers
// ("locations", "lineDashPattern") or a list of colours ("colors").
#include <optional>
#include <span>
#include <variant>
#include <vector>

#include "platform/graphics/AffineTransform.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/Path.h"

namespace gp {

using AnimationValue = std::variant<double, Point, Size, Rect, Color, AffineTransform, Path,
                                    std::vector<double>, std::vector<Color>>;

// Σ weights[i] · values[i]; none when the values are of different kinds or
// shapes (paths of different structure, lists of different lengths). Colours
// are clamped to 0…1 afterwards; transforms blend their decomposed parts.
std::optional<AnimationValue> blendValues(std::span<const AnimationValue* const> values,
                                          std::span<const double> weights);

// from at 0, to at 1. Values that cannot blend switch halfway.
AnimationValue interpolateValues(const AnimationValue& from, const AnimationValue& to, double t);

// a + b and a − b, for by-animations and additive animations. Transforms add
// their parts (scales multiply). None where the kinds do not allow it.
std::optional<AnimationValue> addValues(const AnimationValue& a, const AnimationValue& b);
std::optional<AnimationValue> subtractValues(const AnimationValue& a, const AnimationValue& b);

}  // namespace gp
