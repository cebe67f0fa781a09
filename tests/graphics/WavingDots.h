#pragma once
// Three dots waving in turn, as a session at work shows them: each rises by
// a quarter of its box and brightens, then rests, 1.15 s a wave, with a glow
// of its own colour. Scenes of tests and benchmarks that draw moving layers
// part by part share them, so they draw what the list really moves.
#include <memory>
#include <vector>

#include "platform/graphics/AnimationGroup.h"
#include "platform/graphics/AnimationKeyPaths.h"
#include "platform/graphics/KeyframeAnimation.h"
#include "platform/graphics/Layer.h"
#include "platform/graphics/TimingFunction.h"

namespace gp::testing {

// Adds the dots to `box` (11 × 11 points); their waves start `delay`
// seconds later than the first one's usual start, at `framesPerSecond`
// (0: the display's rate).
inline std::vector<std::shared_ptr<Layer>> addWavingDots(Layer& box, Color accent, double delay = 0,
                                                         double framesPerSecond = 0) {
  std::vector<std::shared_ptr<Layer>> dots;
  for (int i = -1; i <= 1; ++i) {
    auto dot = Layer::create();
    dot->setFrame(Rect::make(5.5 + i * 8.14 - 3.19, 5.5 - 3.19, 6.38, 6.38));
    dot->cornerRadius = 3.19;
    dot->backgroundColor = accent;
    dot->shadowColor = accent;
    dot->shadowOffset = {0, 0};
    dot->shadowOpacity = 1;
    dot->shadowRadius = 2;
    dot->opacity = 0.45;
    AnimationGroup wave;
    const std::vector<double> times{0, 0.16, 0.32, 1};
    KeyframeAnimation rise{keypath::kPositionY}, fade{keypath::kOpacity};
    for (double v : {5.5, 5.5 + 0.28 * 11, 5.5, 5.5}) rise.values.emplace_back(v);
    for (double v : {0.45, 1.0, 0.45, 0.45}) fade.values.emplace_back(v);
    rise.keyTimes = fade.keyTimes = times;
    wave.add(rise).add(fade);
    wave.duration = 1.15;
    wave.timingFunction = TimingFunction::easeInEaseOut();
    wave.repeatCount = kRepeatForever;
    wave.beginTime = (i + 1) * 0.14 + delay;
    wave.framesPerSecond = framesPerSecond;
    dot->addAnimation(wave, "wave", 0);
    box.addSublayer(dot);
    dots.push_back(dot);
  }
  return dots;
}

}  // namespace gp::testing
