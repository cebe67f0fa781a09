#pragma once
// The springy lift of a hovered quota segment: progress runs towards 1
// while a segment is hovered and back to 0 after, stepped 60 times a second,
// with a little overshoot. Pure.
namespace gp {

struct LiftSpring {
  static constexpr double kStep = 1.0 / 60;
  static constexpr double kStiffness = 240;
  static constexpr double kDamping = 20;
  static constexpr double kRest = 0.001;

  double progress = 0;
  double velocity = 0;

  // One step towards `target`; true once it has come to rest there (progress
  // then equals the target exactly and the velocity is 0).
  bool step(double target) {
    velocity += (-kDamping * velocity - kStiffness * (progress - target)) * kStep;
    progress += velocity * kStep;
    if (progress - target < kRest && target - progress < kRest && velocity < kRest && -velocity < kRest) {
      progress = target;
      velocity = 0;
      return true;
    }
    return false;
  }
};

}  // namespace gp
