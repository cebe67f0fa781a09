/*
 * Turns the group's eased progress into one local time that the members share, both for showing
 * values and for finding rests.
 */
#include "platform/graphics/AnimationGroup.h"

#include <algorithm>
#include <limits>

namespace gp {

void AnimationGroup::apply(Layer& target, double parentTime, double inheritedDuration, bool onLayer) const {
  std::optional<double> p = progressAt(parentTime, inheritedDuration, onLayer);
  if (!p) return;
  double d = resolvedDuration(inheritedDuration);
  // Easing bends the clock of all members together: eased progress 0.25 of a 4-second group puts
  // them at 1.
  double local = (timingFunction ? timingFunction->evaluate(*p) : *p) * d;
  for (const auto& member : animations)
    if (member) member->apply(target, local, d, false);
}

void AnimationGroup::collectKeyPathViews(std::vector<std::string_view>& out) const {
  for (const auto& member : animations)
    if (member) member->collectKeyPathViews(out);
}

}  // namespace gp

namespace gp {

std::optional<Animation::Stretch> AnimationGroup::steadyEased(double eased, double d) const {
  const double local = eased * d;
  // Starts unbounded, so a group without members holds forever.
  Stretch held{-std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()};
  for (const auto& member : animations) {
    if (!member) continue;
    const Stretch m = member->steadyAround(local, d);
    held.from = std::max(held.from, m.from);
    held.until = std::min(held.until, m.until);
    if (held.from >= held.until) return std::nullopt;
  }
  // Back to eased progress: with d 2, member rests 0.5–1.5 and 0.8–3 give 0.4–0.75.
  return Stretch{held.from / d, held.until / d};
}

}  // namespace gp
