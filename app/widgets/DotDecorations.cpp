// The decoration and motion of each status word of a status dot.
#include <algorithm>

#include "app/widgets/AnimationHelpers.h"
#include "app/widgets/StatusDotLayers.h"
#include "platform/graphics/AnimationKeyPaths.h"
#include "platform/graphics/ShapeLayer.h"

namespace gp {

using anim::atRate;
using anim::kDotFrames;
using anim::kFadeFrames;
using anim::kSlideFrames;
using anim::basic;
using anim::keyframes;
using anim::looping;
using anim::timed;

namespace {

// Turns a centre into a frame: centre (5, 5) with diameter 6 gives an origin of (2, 2) and a
// corner radius of 3.
std::shared_ptr<Layer> circle(Point centre, double diameter) {
  auto l = Layer::create();
  l->setFrame(Rect::make(centre.x - diameter / 2, centre.y - diameter / 2, diameter, diameter));
  l->cornerRadius = diameter / 2;
  return l;
}

}  // namespace

// Hides the core and puts an eye in its place. Outline and pupil are children of one eye layer, so
// the blink squashes both together while the dart moves the pupil alone.
void StatusDotLayers::buildChecking(Size size, const DotLook& look, const DotMotion& motion) {
  const double w = size.width, h = size.height, cx = w / 2, cy = h / 2;
  core_->opacity = 0;
  auto eye = Layer::create();
  eye->name = kEye;
  eye->setFrame(Rect::ofSize(size));
  auto outline = ShapeLayer::create();
  outline->name = "outline";
  outline->setFrame(Rect::ofSize(size));
  // The curves reach only half as far as their control points, so the eye is 0.82 of the height
  // tall and 1.84 of the width wide. For a 10-point dot that is 18.4 by 8.2, wider than the
  // layer's own frame.
  outline->path = Path()
                      .moveTo({cx - 0.92 * w, cy})
                      .quadTo({cx, cy + 0.82 * h}, {cx + 0.92 * w, cy})
                      .quadTo({cx, cy - 0.82 * h}, {cx - 0.92 * w, cy});
  outline->fillColor = Color::white(1, 0.92);
  outline->strokeColor = look.accent;
  outline->lineWidth = 1.3;
  outline->lineJoin = LineJoin::Round;
  const double p = 0.64 * h;
  auto pupil = circle({cx, cy}, p);
  pupil->name = "pupil";
  pupil->backgroundColor = look.needsAccent;
  eye->addSublayer(outline);
  eye->addSublayer(pupil);
  host_->addSublayer(eye);

  // With an intro the loops wait 0.34 s, until the outline is fully drawn. Otherwise they start
  // from the given epoch, so their phase doesn't depend on when the layers were built.
  const double loopsBegin = motion.intro ? motion.now + 0.34 : motion.epoch;
  // The pupil travels 42% of the way from the centre to a corner of the eye: 3.86 points for a
  // 10-point dot.
  const double d = 0.42 * 0.92 * w;
  KeyframeAnimation dart = keyframes(keypath::kPositionX, {cx, cx + d, cx + d, cx - d, cx - d, cx},
                                     {0, 0.18, 0.4, 0.58, 0.8, 1}, 2.4);
  dart.calculationMode = CalculationMode::Cubic;
  pupil->addAnimation(atRate(looping(dart, loopsBegin), kDotFrames), "dart", motion.now);
  // The eye stays open for 2.75 s of each 3.2 s, is nearly shut at 2.94 s and is open again at
  // 3.14 s.
  KeyframeAnimation blink = keyframes(keypath::kTransformScaleY, {1, 1, 0.08, 1, 1},
                                      {0, 0.86, 0.92, 0.98, 1}, 3.2);
  eye->addAnimation(atRate(looping(blink, loopsBegin), kSlideFrames), "blink", motion.now);
  if (motion.intro) {
    BasicAnimation in = basic(keypath::kOpacity, 0.0, 1.0, 0.28);
    in.beginTime = motion.now;
    eye->addAnimation(in, "in", motion.now);
    BasicAnimation draw = basic(keypath::kStrokeEnd, 0.0, 1.0, 0.34);
    draw.beginTime = motion.now;
    outline->addAnimation(timed(draw, TimingFunction::easeOut()), "draw", motion.now);
    // The pupil starts at h / p = 1 / 0.64, about 1.56 times its size, which is the full height of
    // the dot, so it seems to shrink out of the core it replaces.
    BasicAnimation shrink = basic(keypath::kTransformScale, h / p, 1.0, 0.3);
    shrink.beginTime = motion.now;
    pupil->addAnimation(timed(shrink, TimingFunction::easeOut()), "shrink", motion.now);
  }
}

// A compact dot pulses the core itself and adds no layers. Otherwise the core is hidden and three
// typing dots take its place.
void StatusDotLayers::buildWorking(Size size, const DotLook& look, const DotMotion& motion) {
  const double w = size.width, h = size.height, cx = w / 2, cy = h / 2;
  if (look.compact) {
    AnimationGroup pulse;
    pulse.add(basic(keypath::kTransformScale, 0.5, 1.0))
        .add(basic(keypath::kShadowRadius, 1.5, 10.0))
        .add(basic(keypath::kOpacity, 0.45, 1.0));
    pulse.duration = 1.4;
    // The pulse runs back the way it came, so a full cycle takes 2.8 s.
    pulse.autoreverses = true;
    timed(pulse, TimingFunction::easeInEaseOut());
    core_->addAnimation(atRate(looping(pulse, motion.epoch), kDotFrames), "pulse", motion.now);
    return;
  }
  core_->opacity = 0;
  auto typing = Layer::create();
  typing->name = kTyping;
  typing->setFrame(Rect::ofSize(size));
  for (int i = -1; i <= 1; ++i) {
    // For a width of 10 the centres are at -2.4, 5 and 12.4. Each dot is 5.8 wide, which leaves
    // gaps of 1.6, and the outer dots lie beyond the frame.
    auto dot = circle({cx + i * 0.74 * w, cy}, 0.58 * w);
    dot->name = "dot";
    dot->backgroundColor = look.accent;
    dot->shadowColor = look.accent;
    dot->shadowOffset = {0, 0};
    dot->shadowOpacity = 1;
    dot->shadowRadius = 2;
    // Equals the resting value in the wave, so a dot doesn't change brightness when its wave
    // begins.
    dot->opacity = 0.45;
    AnimationGroup wave;
    // A dot moves only in the first 32% of the cycle, about 0.37 s of 1.15 s, and rests for the
    // remainder.
    const std::vector<double> times{0, 0.16, 0.32, 1};
    wave.add(keyframes(keypath::kPositionY, {cy, cy + 0.28 * h, cy, cy}, times))
        .add(keyframes(keypath::kOpacity, {0.45, 1, 0.45, 0.45}, times));
    wave.duration = 1.15;
    timed(wave, TimingFunction::easeInEaseOut());
    // The dots start 0, 0.14 and 0.28 s after the epoch, which makes the wave run from left to
    // right.
    dot->addAnimation(atRate(looping(wave, motion.epoch + (i + 1) * 0.14), kDotFrames), "wave", motion.now);
    if (motion.intro) {
      BasicAnimation in = basic(keypath::kTransformScale, 0.0, 1.0, 0.22);
      in.beginTime = motion.now;
      dot->addAnimation(timed(in, TimingFunction::easeOut()), "in", motion.now);
    }
    typing->addSublayer(dot);
  }
  host_->addSublayer(typing);
}

// Gives the core a double heartbeat and, unless compact, sends a ring outwards from it. Both loops
// last 1.8 s and start at the same epoch, so each ring leaves as a beat begins.
void StatusDotLayers::buildNeeds(Size size, const DotLook& look, const DotMotion& motion) {
  // The peaks fall at 0.16 s and 0.49 s, the second one weaker, and the core is at rest from 0.68
  // s on.
  const std::vector<double> times{0, 0.09, 0.18, 0.27, 0.38, 1};
  AnimationGroup beat;
  beat.add(keyframes(keypath::kTransformScale, {1, 1.28, 1, 1.2, 1, 1}, times))
      .add(keyframes(keypath::kShadowRadius, {4, 9, 4, 7.5, 4, 4}, times));
  beat.duration = 1.8;
  core_->addAnimation(atRate(looping(beat, motion.epoch), kDotFrames), "beat", motion.now);
  if (look.compact) return;
  auto ring = ShapeLayer::create();
  ring->name = kRing;
  ring->setFrame(Rect::ofSize(size));
  ring->path = Path::ellipse(Rect::ofSize(size));
  ring->fillColor = Color::clear();
  ring->strokeColor = look.accent;
  ring->lineWidth = 1.2;
  // The sonar's parts last 0.9 s of its 1.8 s. For the other half the layer's own opacity shows,
  // so it must be 0 to keep the ring hidden between waves.
  ring->opacity = 0;
  // Under the core, so that the ring emerges from behind it.
  host_->insertSublayerBelow(ring, core_.get());
  AnimationGroup sonar;
  BasicAnimation grow = basic(keypath::kTransformScale, 1.0, 2.6, 0.9);
  sonar.add(timed(grow, TimingFunction::easeOut())).add(basic(keypath::kOpacity, 0.55, 0.0, 0.9));
  sonar.duration = 1.8;
  ring->addAnimation(atRate(looping(sonar, motion.epoch), kDotFrames), "sonar", motion.now);
}

// Fades the core between full and 0.66 opacity, 1.3 s each way. The bars are a sibling of the core
// and don't inherit its opacity, so they get the same animation to fade in step.
void StatusDotLayers::buildPause(Size size, bool bars, const DotMotion& motion) {
  BasicAnimation breathe = basic(keypath::kOpacity, 1.0, 0.66, 1.3);
  breathe.autoreverses = true;
  timed(breathe, TimingFunction::easeInEaseOut());
  atRate(looping(breathe, motion.epoch), kFadeFrames);
  core_->addAnimation(breathe, "breathe", motion.now);
  if (!bars) return;
  const double w = size.width, h = size.height, cx = w / 2, cy = h / 2;
  // For a 10-point dot the bars are 2.5 wide and 4.6 high with 1.6 between them, spanning 1.7 to
  // 8.3, centred on the dot.
  const double b = 0.25 * w, g = 0.16 * w, barH = 0.46 * h;
  auto pause = ShapeLayer::create();
  pause->name = kPause;
  pause->setFrame(Rect::ofSize(size));
  pause->fillColor = Color::white(1);
  pause->path = Path()
                    .addRoundedRect(Rect::make(cx - g / 2 - b, cy - 0.23 * h, b, barH), 0.42 * b)
                    .addRoundedRect(Rect::make(cx + g / 2, cy - 0.23 * h, b, barH), 0.42 * b);
  pause->addAnimation(breathe, "breathe", motion.now);
  host_->addSublayer(pause);
}

// The pop and the tick are independent. A pop scales the core once, and a tick is drawn stroke by
// stroke only together with a pop; without one it appears complete.
void StatusDotLayers::buildDone(Size size, bool pop, bool check, const DotMotion& motion) {
  if (pop) {
    KeyframeAnimation a = keyframes(keypath::kTransformScale, {1, 1.22, 1}, {0, 0.4, 1}, 0.34);
    a.beginTime = motion.now;
    core_->addAnimation(timed(a, TimingFunction::easeOut()), "pop", motion.now);
  }
  if (!check) return;
  const double w = size.width, h = size.height;
  auto tick = ShapeLayer::create();
  tick->name = kCheck;
  tick->setFrame(Rect::ofSize(size));
  tick->path = Path().addPolyline({{0.26 * w, 0.54 * h}, {0.43 * w, 0.34 * h}, {0.74 * w, 0.68 * h}});
  tick->fillColor = Color::clear();
  tick->strokeColor = Color::white(1);
  // The floor of 1.5 keeps the tick visible on small dots: a width of 10 would give 1.4, while 20
  // gives 2.8.
  tick->lineWidth = std::max(0.14 * w, 1.5);
  tick->lineCap = LineCap::Round;
  tick->lineJoin = LineJoin::Round;
  tick->strokeEnd = 1;
  if (pop) {
    BasicAnimation draw = basic(keypath::kStrokeEnd, 0.0, 1.0, 0.26);
    draw.beginTime = motion.now + 0.08;
    // The stroke waits 0.08 s. Filling backwards holds it at 0 meanwhile; otherwise the finished
    // tick would show briefly before being drawn.
    draw.fillMode = FillMode::Backwards;
    tick->addAnimation(timed(draw, TimingFunction::easeOut()), "draw", motion.now);
  }
  host_->addSublayer(tick);
}

}  // namespace gp
