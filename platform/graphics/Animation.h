#pragma once
// Explicit layer animations. Values are computed, never pushed: a layer's
// presentation at media time t evaluates each of its animations at t.
//
// Timing of one animation, in seconds of its parent's time (media time for an
// animation on a layer, the group's local time for a member of a group):
//   active from beginTime for duration × repeats (× 2 when it autoreverses);
//   before and after that it shows nothing unless its fill mode holds the
//   first or last value. An animation on a layer that is removed on completion
//   stops affecting it when it ends, whatever its fill mode.
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics/AnimationValue.h"
#include "platform/graphics/TimingFunction.h"

namespace gp {

class Layer;

enum class FillMode { Removed, Forwards, Backwards, Both };

inline constexpr double kRepeatForever = std::numeric_limits<double>::infinity();

class Animation {
 public:
  virtual ~Animation() = default;

  // On a layer, 0 means "when added" (Layer::addAnimation fills in the time).
  double beginTime = 0;
  // 0: a group member spans its group; a top-level animation lasts kDefaultDuration.
  double duration = 0;
  // 0 and 1 both play once; fractions stop part-way; kRepeatForever never ends.
  double repeatCount = 0;
  bool autoreverses = false;
  FillMode fillMode = FillMode::Removed;
  bool removedOnCompletion = true;
  std::optional<TimingFunction> timingFunction;  // none: linear
  // The pictures a second its motion needs to look smooth (a slow pulse of
  // a small dot needs far fewer than a long slide); 0: every frame the
  // display gives. On a group it counts for all its members.
  //
  // On a layer, one with a rate shows at any media time its value at the
  // nearest tick of the rate (the whole multiples of 1 / framesPerSecond):
  // animations of one rate move together, a picture drawn a little early or
  // late shows the tick it was meant for, and a loop whose cycle is a whole
  // number of ticks shows the very same values, to the bit, in every pass
  // (what a frame draws of them can be kept and painted again).
  double framesPerSecond = 0;
  // Called with true when the animation ran to its end, false when it was
  // removed first. Only animations added through Transactions get the call.
  std::function<void(bool finished)> completion;

  static constexpr double kDefaultDuration = 0.25;

  virtual std::unique_ptr<Animation> clone() const = 0;

  // Whether the animation, on a layer, shows its values at the ticks of
  // its rate; and the media time whose value it shows at `parentTime`: the
  // nearest tick, or the time itself.
  bool showsTicks() const { return framesPerSecond > 0 && std::isfinite(framesPerSecond); }
  double shownTime(double parentTime) const;

  double resolvedDuration(double inheritedDuration) const;
  // Length of the whole run including repeats and reversals; may be infinite.
  double activeDuration(double inheritedDuration) const;
  // Progress through the current pass (0…1, before the timing function) at
  // the given parent time, or none while the animation has no effect.
  std::optional<double> progressAt(double parentTime, double inheritedDuration, bool onLayer) const;

  // Writes this animation's effect at `parentTime` into `target`, a
  // presentation copy whose current values are the base of the effect.
  virtual void apply(Layer& target, double parentTime, double inheritedDuration, bool onLayer) const = 0;
  // The key paths the animation changes, as views valid while it lives: a
  // frame asks every animation of every moving layer, and copies of the
  // longer paths would each take from the heap.
  virtual void collectKeyPathViews(std::vector<std::string_view>& out) const = 0;
  // The same, copied.
  void collectKeyPaths(std::vector<std::string>& out) const {
    std::vector<std::string_view> views;
    collectKeyPathViews(views);
    out.insert(out.end(), views.begin(), views.end());
  }

  // A closed stretch of time (or of progress) over which an effect holds.
  struct Stretch {
    double from;
    double until;
  };
  // The stretch of parent time around `parentTime` over which this
  // animation's effect stays what it is at `parentTime`: before it begins,
  // after it ended, a dot resting between two waves. It holds from `from`
  // up to `until`, where it may have changed (a beginning, a jump) or
  // starts to move. Just `parentTime` while its value moves. Frames that
  // would show the same picture are skipped by it, so it may be shorter
  // than the truth, never longer.
  Stretch steadyAround(double parentTime, double inheritedDuration) const;
  // On a layer: the media time before which, from t on, the animation
  // shows what it shows at t (the tick it shows, when it has a rate, and
  // with `throughRests` a rest of its values); t itself when it may show
  // something else at once. Shorter than the truth rather than longer: a
  // picture of the layer at t serves up to then. Without `throughRests`
  // it is cheap enough to ask at every frame of a motion.
  double showsSameUntil(double t, bool throughRests = true) const;

 protected:
  // Where in its cycle (of length `cycle`) a tick `local` seconds after the
  // beginning lies.
  double withinCycleAtTick(double tick, double local, double cycle) const;

  // The stretch of eased progress (0…1, after the timing function) around
  // `eased` over which the effect holds, for an animation of duration `d`
  // in its active time; none while it moves there.
  virtual std::optional<Stretch> steadyEased(double eased, double d) const {
    (void)eased;
    (void)d;
    return std::nullopt;
  }

  Animation() = default;
  Animation(const Animation&) = default;
  Animation& operator=(const Animation&) = default;
};

// An animation of one key path ("opacity", "transform.scale.y", "path" …).
class PropertyAnimation : public Animation {
 public:
  std::string keyPath;
  // Adds the animated value to the underlying one instead of replacing it.
  bool additive = false;

  void apply(Layer& target, double parentTime, double inheritedDuration, bool onLayer) const override;
  void collectKeyPathViews(std::vector<std::string_view>& out) const override { out.push_back(keyPath); }

  // The value at eased progress p (0…1) over the current value `base`.
  virtual std::optional<AnimationValue> valueAt(double p, const AnimationValue& base) const = 0;

 protected:
  std::optional<Stretch> steadyEased(double eased, double d) const override {
    (void)d;
    return steadyProgress(eased);
  }
  // The stretch of eased progress around p over which valueAt gives one
  // value whatever the base; none where it moves.
  virtual std::optional<Stretch> steadyProgress(double p) const {
    (void)p;
    return std::nullopt;
  }

  PropertyAnimation() = default;
  explicit PropertyAnimation(std::string path) : keyPath(std::move(path)) {}
};

}  // namespace gp
