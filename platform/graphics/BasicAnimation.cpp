/*
 * Chooses two end values from whichever of from, to and by are set, then lets interpolateValues
 * blend them at progress p. Pairs are tested before single values, and from with to comes first,
 * so by is ignored when all three are set.
 */
#include "platform/graphics/BasicAnimation.h"

namespace gp {

BasicAnimation BasicAnimation::fromTo(std::string keyPath, AnimationValue from, AnimationValue to,
                                      double seconds) {
  BasicAnimation a(std::move(keyPath));
  a.from = std::move(from);
  a.to = std::move(to);
  a.duration = seconds;
  return a;
}

std::optional<AnimationValue> BasicAnimation::valueAt(double p, const AnimationValue& base) const {
  std::optional<AnimationValue> start, end;
  if (from && to) {
    start = from, end = to;
  } else if (from && by) {
    start = from, end = addValues(*from, *by);
  } else if (by && to) {
    start = subtractValues(*to, *by), end = to;
  } else if (from) {
    start = from, end = base;
  } else if (to) {
    start = base, end = to;
  } else if (by) {
    start = base, end = addValues(base, *by);
  }
  // An end is also missing when addValues or subtractValues refuses its operands, as for paths.
  if (!start || !end) return std::nullopt;
  // A value of the wrong kind for the key path is ignored, as if absent.
  if (start->index() != base.index() || end->index() != base.index()) return std::nullopt;
  return interpolateValues(*start, *end, p);
}

}  // namespace gp
