#pragma once
// An animation between two values of one key path. Which values it runs
// between follows from which of from, to and by are set:
//   from+to: from → to        from+by: from → from+by     by+to: to−by → to
//   from:    from → current   to:      current → to       by:    current → current+by
// where "current" is the layer's value underneath the animation.
#include "platform/graphics/Animation.h"

namespace gp {

class BasicAnimation : public PropertyAnimation {
 public:
  BasicAnimation() = default;
  explicit BasicAnimation(std::string keyPath) : PropertyAnimation(std::move(keyPath)) {}
  // The common case: from → to over `seconds`.
  static BasicAnimation fromTo(std::string keyPath, AnimationValue from, AnimationValue to, double seconds);

  std::optional<AnimationValue> from, to, by;

  std::unique_ptr<Animation> clone() const override { return std::make_unique<BasicAnimation>(*this); }
  std::optional<AnimationValue> valueAt(double p, const AnimationValue& base) const override;
};

}  // namespace gp
