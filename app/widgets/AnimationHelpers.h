#pragma once
// Small builders for the kit's explicit animations: from-to and key-frame
// animations of one key path, and marking one as an endless loop.
#include <string>
#include <vector>

#include "platform/graphics/AnimationGroup.h"
#include "platform/graphics/BasicAnimation.h"
#include "platform/graphics/KeyframeAnimation.h"

namespace gp::anim {

inline BasicAnimation basic(std::string keyPath, AnimationValue from, AnimationValue to,
                            double duration = 0) {
  BasicAnimation a{std::move(keyPath)};
  a.from = std::move(from);
  a.to = std::move(to);
  a.duration = duration;
  return a;
}

inline KeyframeAnimation keyframes(std::string keyPath, std::vector<double> values,
                                   std::vector<double> keyTimes, double duration = 0) {
  KeyframeAnimation a{std::move(keyPath)};
  for (double v : values) a.values.emplace_back(v);
  a.keyTimes = std::move(keyTimes);
  a.duration = duration;
  return a;
}

// Repeats forever from `begin`.
template <typename A>
A& looping(A& a, double begin) {
  a.repeatCount = kRepeatForever;
  a.beginTime = begin;
  return a;
}

// The pictures a second a motion needs (Animation::framesPerSecond); rates
// that divide 60 keep to the frame clock's ticks. A slow fade steps about
// four levels of 255 a picture, a dot moves well under a pixel.
inline constexpr double kFadeFrames = 15;      // opacity alone, slowly: a breath, a blink
inline constexpr double kDotFrames = 20;       // a small dot's pulse, wave or beat
inline constexpr double kRingFadeFrames = 30;  // a ring's glow pulsing across the screen
inline constexpr double kSlideFrames = 30;     // text sliding by, about a point and a half a picture

template <typename A>
A& atRate(A& a, double framesPerSecond) {
  a.framesPerSecond = framesPerSecond;
  return a;
}

template <typename A>
A& timed(A& a, TimingFunction f) {
  a.timingFunction = f;
  return a;
}

}  // namespace gp::anim
