#pragma once
// Animations that run together on one layer under one timing: the members'
// times are relative to the group's start, members without a duration span
// the group, and nothing of a member shows outside the group's active time.
#include "platform/graphics/Animation.h"

namespace gp {

class AnimationGroup : public Animation {
 public:
  std::vector<std::shared_ptr<const Animation>> animations;

  AnimationGroup& add(const Animation& member) {
    animations.push_back(member.clone());
    return *this;
  }

  std::unique_ptr<Animation> clone() const override { return std::make_unique<AnimationGroup>(*this); }
  void apply(Layer& target, double parentTime, double inheritedDuration, bool onLayer) const override;
  void collectKeyPathViews(std::vector<std::string_view>& out) const override;

 protected:
  // Where every member holds at once.
  std::optional<Stretch> steadyEased(double eased, double d) const override;
};

}  // namespace gp
