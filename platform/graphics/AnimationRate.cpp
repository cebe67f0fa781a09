#include "platform/graphics/AnimationRate.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "platform/graphics/AnimationGroup.h"
#include "platform/graphics/AnimationKeyPaths.h"

namespace gp {

namespace {

// The rhythm a resting animation that wants every frame keeps: the display's
// fastest.
constexpr double kEveryFrameRate = 60;

// Whether the animation's key paths show the same on the layer at t and u;
// numbers within rounding (a value at rest is worked out anew each time).
bool showsAlike(const Layer& l, const Animation& a, double t, double u) {
  std::vector<std::string_view> paths;
  a.collectKeyPathViews(paths);
  return std::all_of(paths.begin(), paths.end(), [&](std::string_view path) {
    const std::optional<AnimationValue> x = l.presentationValue(path, t), y = l.presentationValue(path, u);
    const double* dx = x ? std::get_if<double>(&*x) : nullptr;
    const double* dy = y ? std::get_if<double>(&*y) : nullptr;
    if (dx && dy) return std::abs(*dx - *dy) <= 1e-9 * std::max(1.0, std::abs(*dx));
    return x == y;
  });
}

// The first tick of the rhythm t + k / rate that can show the animation
// changed from t, for one that holds still until `still`: after it, or at it
// when a jump falls there (a member of a group that starts anew). A motion
// that resumes from its rest shows nothing new at its very start.
double firstChangedTick(const Layer& l, const Animation& a, double t, double rate, double still) {
  const double steps = (still - t) * rate;
  double k = std::max(1.0, std::ceil(steps - 1e-6));
  if (std::abs(k - steps) < 1e-6 && showsAlike(l, a, t, t + k / rate)) ++k;
  return t + k / rate;
}

// Whether the animation changes the opacity of its layer (a sonar ring that
// shows only while it fades).
bool animatesOpacity(const Animation& a) {
  if (const auto* property = dynamic_cast<const PropertyAnimation*>(&a)) return property->keyPath == keypath::kOpacity;
  if (const auto* group = dynamic_cast<const AnimationGroup*>(&a))
    return std::any_of(group->animations.begin(), group->animations.end(),
                       [](const auto& member) { return member && animatesOpacity(*member); });
  return false;
}

// A layer and its subtree show when not hidden and not transparent, or
// transparent with an animation of its own that may show it.
bool mayShow(const Layer& l) {
  if (l.hidden) return false;
  if (l.opacity > 0) return true;
  bool shows = false;
  l.forEachAnimation([&](const Animation& a) { shows = shows || animatesOpacity(a); });
  return shows;
}

void soonest(const Layer& l, double t, std::optional<double>& next) {
  // Subtrees without animations are passed by: a window is thousands of
  // layers. So are the hidden and transparent ones (a faded page of many).
  if (l.animatedInSubtree() == 0 || !mayShow(l)) return;
  l.forEachAnimation([&](const Animation& a) {
    if (next && *next <= t) return;  // nothing comes sooner than every frame
    const double end = a.beginTime + a.activeDuration(Animation::kDefaultDuration);
    if (end <= t) return;
    double at = t;
    if (a.beginTime > t) {
      // One on ticks shows its beginning from the first tick after it.
      at = a.showsTicks() ? std::ceil(a.beginTime * a.framesPerSecond - 1e-9) / a.framesPerSecond : a.beginTime;
    } else {
      const double rate = a.showsTicks() ? a.framesPerSecond : kEveryFrameRate;
      // One on ticks shows the tick nearest t: its next picture is the next tick's.
      const double shown = a.shownTime(t);
      if (a.showsTicks()) at = shown + 1 / rate;
      // A value at rest (a dot between two waves) wants no picture before
      // its rest ends: then the first of its rhythm's. Asked only where it
      // could still be the soonest.
      if (!next || at < *next) {
        const double still = a.steadyAround(shown, Animation::kDefaultDuration).until;
        if (!std::isfinite(still)) return;  // it shows what it shows now to its end
        if (still > shown) at = firstChangedTick(l, a, shown, rate, still);
      }
      at = std::min(at, end);
    }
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
