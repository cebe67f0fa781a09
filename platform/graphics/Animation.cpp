#include "platform/graphics/Animation.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/Layer.h"

namespace gp {

double Animation::resolvedDuration(double inheritedDuration) const {
  if (duration > 0 && std::isfinite(duration)) return duration;
  return inheritedDuration > 0 ? inheritedDuration : kDefaultDuration;
}

double Animation::activeDuration(double inheritedDuration) const {
  double passes = repeatCount > 0 ? repeatCount : 1;
  return resolvedDuration(inheritedDuration) * passes * (autoreverses ? 2 : 1);
}

std::optional<double> Animation::progressAt(double parentTime, double inheritedDuration,
                                            bool onLayer) const {
  double d = resolvedDuration(inheritedDuration);
  double active = activeDuration(inheritedDuration);
  double cycle = autoreverses ? 2 * d : d;
  double local = parentTime - beginTime;
  if (std::isnan(local)) return std::nullopt;
  if (local < 0) {
    if (fillMode != FillMode::Backwards && fillMode != FillMode::Both) return std::nullopt;
    local = 0;
  }
  double within;
  if (local >= active) {
    // A group member that ends with its group still shows its last value at
    // the group's final instant.
    bool endsWithGroup = !onLayer && local - active <= 1e-9;
    if (onLayer && removedOnCompletion) return std::nullopt;
    if (!endsWithGroup && fillMode != FillMode::Forwards && fillMode != FillMode::Both)
      return std::nullopt;
    // The final state: where the last (possibly partial) pass stopped.
    double passes = active / cycle;
    double frac = passes - std::floor(passes);
    within = frac < 1e-12 ? cycle : frac * cycle;
  } else {
    within = std::fmod(local, cycle);
  }
  if (autoreverses && within > d) within = 2 * d - within;
  return std::clamp(within / d, 0.0, 1.0);
}

void PropertyAnimation::apply(Layer& target, double parentTime, double inheritedDuration,
                              bool onLayer) const {
  std::optional<double> p = progressAt(parentTime, inheritedDuration, onLayer);
  if (!p) return;
  double eased = timingFunction ? timingFunction->evaluate(*p) : *p;
  std::optional<AnimationValue> base = target.value(keyPath);
  if (!base) return;  // a key path this layer does not have
  std::optional<AnimationValue> v = valueAt(eased, *base);
  if (!v) return;
  if (additive) {
    v = addValues(*base, *v);
    if (!v) return;
  }
  target.setValue(keyPath, *v);
}

}  // namespace gp
