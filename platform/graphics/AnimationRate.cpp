#include "platform/graphics/AnimationRate.h"

#include <algorithm>

namespace gp {

namespace {

void soonest(const Layer& l, double t, std::optional<double>& next) {
  // Subtrees without animations are passed by: a window is thousands of layers.
  if (l.animatedInSubtree() == 0 || l.hidden || l.opacity <= 0) return;
  l.forEachAnimation([&](const Animation& a) {
    if (next && *next <= t) return;  // nothing comes sooner than every frame
    const double end = a.beginTime + a.activeDuration(Animation::kDefaultDuration);
    if (end <= t) return;
    double at = t;
    if (a.beginTime > t)
      at = a.beginTime;
    else if (a.framesPerSecond > 0)
      at = std::min(t + 1 / a.framesPerSecond, end);
    next = next ? std::min(*next, at) : at;
  });
  if (next && *next <= t) return;
  if (l.mask()) soonest(*l.mask(), t, next);
  for (const Layer* sub : l.animatedSublayers()) {
    if (next && *next <= t) return;
    soonest(*sub, t, next);
  }
}

}  // namespace

std::optional<double> nextAnimationFrame(const Layer& root, double t) {
  std::optional<double> next;
  soonest(root, t, next);
  return next;
}

}  // namespace gp
