#pragma once
// An animation through a list of values of one key path.
//   keyTimes: where each value is reached, as fractions 0…1 of the duration,
//     one per value and non-decreasing; when missing or malformed the values
//     are spaced evenly. Discrete mode also takes one more key time than
//     values (each value then holds from its key time to the next).
//   timingFunctions: the pacing of each segment between two values; missing
//     ones are linear. The animation's own timingFunction paces the whole run.
//   Cubic mode passes through the values on a smooth spline (Catmull–Rom)
//   and ignores the segment timing functions.
#include "platform/graphics/Animation.h"

namespace gp {

enum class CalculationMode { Linear, Discrete, Cubic };

class KeyframeAnimation : public PropertyAnimation {
 public:
  KeyframeAnimation() = default;
  explicit KeyframeAnimation(std::string keyPath) : PropertyAnimation(std::move(keyPath)) {}

  std::vector<AnimationValue> values;
  std::vector<double> keyTimes;
  std::vector<TimingFunction> timingFunctions;
  CalculationMode calculationMode = CalculationMode::Linear;

  std::unique_ptr<Animation> clone() const override { return std::make_unique<KeyframeAnimation>(*this); }
  std::optional<AnimationValue> valueAt(double p, const AnimationValue& base) const override;

  // The key times in use: the given ones when valid, else even spacing.
  std::vector<double> effectiveKeyTimes() const;

 protected:
  std::optional<Stretch> steadyProgress(double p) const override;
};

}  // namespace gp
