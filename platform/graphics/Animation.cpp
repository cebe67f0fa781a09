#include "platform/graphics/Animation.h"

#include <algorithm>
#include <cmath>
#include <limits>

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

double Animation::shownTime(double parentTime) const {
  if (!showsTicks() || !std::isfinite(parentTime)) return parentTime;
  return std::round(parentTime * framesPerSecond) / framesPerSecond;
}

double Animation::withinCycleAtTick(double tick, double local, double cycle) const {
  // Worked out from whole numbers of ticks and the begin's fraction of one,
  // so every pass gives the same bits: local × rate is the tick's number
  // less the begin's whole ticks, less the begin's fraction.
  const double rate = framesPerSecond;
  const double ticksPerCycle = std::round(cycle * rate);
  if (ticksPerCycle < 1 || std::abs(cycle * rate - ticksPerCycle) > 1e-9 * ticksPerCycle) return std::fmod(local, cycle);
  const double begin = beginTime * rate, beginTicks = std::floor(begin), beginFraction = begin - beginTicks;
  double whole = std::round(tick * rate) - beginTicks, part = 0;
  if (beginFraction > 0) whole -= 1, part = 1 - beginFraction;
  if (whole < 0) return std::fmod(local, cycle);
  return (std::fmod(whole, ticksPerCycle) + part) / rate;
}

std::optional<double> Animation::progressAt(double parentTime, double inheritedDuration,
                                            bool onLayer) const {
  double d = resolvedDuration(inheritedDuration);
  double active = activeDuration(inheritedDuration);
  double cycle = autoreverses ? 2 * d : d;
  const bool onTicks = onLayer && showsTicks() && std::isfinite(parentTime);
  const double tick = onTicks ? shownTime(parentTime) : parentTime;
  double local = parentTime - beginTime;
  if (std::isnan(local)) return std::nullopt;
  // On ticks, a run shows the nearest tick's value while it runs: its first
  // value before its first tick, its last after its last. It begins and
  // ends at its own times all the same, so its end is never missed.
  bool lastTick = false;
  if (onTicks && local >= 0 && local < active) {
    local = std::max(0.0, tick - beginTime);
    lastTick = local >= active;
  }
  if (local < 0) {
    if (fillMode != FillMode::Backwards && fillMode != FillMode::Both) return std::nullopt;
    local = 0;
  }
  double within;
  if (local >= active) {
    // A group member that ends with its group still shows its last value at
    // the group's final instant.
    bool endsWithGroup = !onLayer && local - active <= 1e-9;
    if (!lastTick) {
      if (onLayer && removedOnCompletion) return std::nullopt;
      if (!endsWithGroup && fillMode != FillMode::Forwards && fillMode != FillMode::Both) return std::nullopt;
    }
    // The final state: where the last (possibly partial) pass stopped.
    double passes = active / cycle;
    double frac = passes - std::floor(passes);
    within = frac < 1e-12 ? cycle : frac * cycle;
  } else {
    within = onTicks && local > 0 ? withinCycleAtTick(tick, local, cycle) : std::fmod(local, cycle);
  }
  if (autoreverses && within > d) within = 2 * d - within;
  return std::clamp(within / d, 0.0, 1.0);
}

namespace {

constexpr double kForever = std::numeric_limits<double>::infinity();

// One coordinate of a timing function's curve from 0 through a and b to 1,
// and its slope.
double curveAt(double a, double b, double s) {
  const double u = 1 - s;
  return 3 * a * u * u * s + 3 * b * u * s * s + s * s * s;
}
double curveSlope(double a, double b, double s) {
  const double u = 1 - s;
  return 3 * a * u * u + 6 * (b - a) * u * s + 3 * (1 - b) * s * s;
}

// The progress through a pass over which the timing function's output stays
// within [lo, hi]; none where the output may fall back on its way (a control
// point above 1 or below 0 overshoots and returns).
std::optional<Animation::Stretch> progressWithin(const std::optional<TimingFunction>& f, double lo, double hi) {
  if (!f || f->isLinear()) return Animation::Stretch{std::clamp(lo, 0.0, 1.0), std::clamp(hi, 0.0, 1.0)};
  const Point c1 = f->controlPoint1(), c2 = f->controlPoint2();
  if (c1.y < 0 || c1.y > 1 || c2.y < 0 || c2.y > 1) return std::nullopt;
  // Both coordinates of the curve rise with its parameter: the parameter
  // where the output crosses a level (Newton's steps, kept inside a bracket
  // that halves where they stray), and the time there. Asked at every frame
  // of a resting animation: a few steps, not fifty halvings.
  auto cross = [&](double level) {
    double below = 0, above = 1, s = level;
    for (int i = 0; i < 40 && above - below > 1e-12; ++i) {
      const double err = curveAt(c1.y, c2.y, s) - level;
      if (std::abs(err) < 1e-13) break;
      (err < 0 ? below : above) = s;
      const double slope = curveSlope(c1.y, c2.y, s);
      const double step = slope > 1e-9 ? s - err / slope : -1;
      s = step > below && step < above ? step : (below + above) / 2;
    }
    return curveAt(c1.x, c2.x, s);
  };
  return Animation::Stretch{lo <= 0 ? 0.0 : cross(lo), hi >= 1 ? 1.0 : cross(hi)};
}

}  // namespace

Animation::Stretch Animation::steadyAround(double parentTime, double inheritedDuration) const {
  const Stretch moving{parentTime, parentTime};
  const double d = resolvedDuration(inheritedDuration);
  const double active = activeDuration(inheritedDuration);
  const double local = parentTime - beginTime;
  if (std::isnan(local)) return moving;
  // Before it begins and after it ends the effect stays whatever it is
  // (none, or the value it holds): it changes at its beginning and end.
  if (local < 0) return {-kForever, beginTime};
  if (local >= active) {
    // A group's member shows its last value at its very end (progressAt),
    // and perhaps nothing just after: the effect holds from after that.
    constexpr double kEnd = 1e-9;
    if (local - active <= kEnd) return moving;
    return {beginTime + active + kEnd, kForever};
  }
  const double cycle = autoreverses ? 2 * d : d;
  const double within = std::fmod(local, cycle);
  const double passStart = parentTime - within;
  const bool back = autoreverses && within > d;
  const double p = std::clamp((back ? 2 * d - within : within) / d, 0.0, 1.0);
  const std::optional<Stretch> held = steadyEased(timingFunction ? timingFunction->evaluate(p) : p, d);
  if (!held) return moving;
  const std::optional<Stretch> progress = progressWithin(timingFunction, held->from, held->until);
  if (!progress) return moving;
  Stretch s = back ? Stretch{passStart + 2 * d - progress->until * d, passStart + 2 * d - progress->from * d}
                   : Stretch{passStart + progress->from * d, passStart + progress->until * d};
  // A new pass, the turn of a reversing one and the end start anew: the
  // stretch keeps within this half of the cycle and the active time.
  const double halfStart = back ? passStart + d : passStart;
  s.from = std::max({s.from, halfStart, beginTime});
  s.until = std::min({s.until, halfStart + d, beginTime + active});
  return {std::min(s.from, parentTime), std::max(s.until, parentTime)};
}

double Animation::showsSameUntil(double t, bool throughRests) const {
  const double active = activeDuration(kDefaultDuration);
  const double local = t - beginTime;
  if (!std::isfinite(t) || std::isnan(local)) return t;
  // Before it begins it shows nothing (or its first value, held backwards)
  // until it begins; after its end, nothing or its last value for good.
  if (local < 0) return beginTime;
  if (local >= active) return kForever;
  // Later times rounding to the tick t shows show that tick (less a margin
  // for rounding), while the run lasts.
  constexpr double kRounding = 1e-6;
  const bool onTicks = showsTicks();
  const double tickEnds =
      onTicks ? std::min((std::round(t * framesPerSecond) + 0.5) / framesPerSecond - kRounding, beginTime + active) : t;
  const double sameTick = std::max(t, tickEnds);
  if (!throughRests) return sameTick;
  const double shown = onTicks ? shownTime(t) : t;
  // A tick outside the run shows its first or last value: no rest there.
  if (shown < beginTime || shown >= beginTime + active) return sameTick;
  const Stretch s = steadyAround(shown, kDefaultDuration);
  // Where a stretch starts, what shows may still be an edge's (a group's
  // member at its last instant, found a rounding away): only a time well
  // inside one rests.
  constexpr double kEdge = 1e-6;
  if (!(s.from < shown - kEdge) || !(s.until > shown)) return sameTick;
  if (!onTicks) return s.until;
  // A later time shows the tick nearest it: one before `until` while it
  // lies half a tick before it or earlier.
  return std::max(sameTick, s.until - 0.5 / framesPerSecond - kRounding);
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
