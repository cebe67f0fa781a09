#include "platform/graphics/AnimationGroup.h"

namespace gp {

void AnimationGroup::apply(Layer& target, double parentTime, double inheritedDuration, bool onLayer) const {
  std::optional<double> p = progressAt(parentTime, inheritedDuration, onLayer);
  if (!p) return;
  double d = resolvedDuration(inheritedDuration);
  double local = (timingFunction ? timingFunction->evaluate(*p) : *p) * d;
  for (const auto& member : animations)
    if (member) member->apply(target, local, d, false);
}

void AnimationGroup::collectKeyPaths(std::vector<std::string>& out) const {
  for (const auto& member : animations)
    if (member) member->collectKeyPaths(out);
}

}  // namespace gp
