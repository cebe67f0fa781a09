/*
 * Moves a window's frame and alpha over time, with a separate track and at most one running
 * transition for each. Starting a change reads the value shown at that moment, cancels the old
 * transition and installs a new one, whose steps write back through the window's internal setters.
 * frameAt() and alphaAt() work out the value for a given time, or return the caller's model value
 * when nothing runs.
 */
#include "platform/ui/WindowAnimations.h"

#include "platform/ui/Application.h"
#include "platform/ui/Window.h"

namespace gp {

namespace {
// Completions run once, whether the transition ended or was replaced.
std::function<void(bool)> once(std::function<void()> completion) {
  return [completion = std::move(completion)](bool) {
    if (completion) completion();
  };
}
}  // namespace

WindowAnimations::~WindowAnimations() = default;

void WindowAnimations::animateFrame(const Rect& to, TransitionTiming timing, std::function<void()> completion) {
  double now = window_.application().clock().now();
  // Must be read before the cancel, after which frameAt() would return the model frame instead of
  // the interpolated one.
  Rect from = frameAt(now, window_.frame());
  // The step callback reads frame_.from and frame_.to afresh each time, so the old transition has
  // to stop before they are overwritten.
  cancelFrame();
  frame_.from = from;
  frame_.to = to.standardized();
  auto transition = std::make_unique<TimedTransition>(
      window_.application().loop(), window_.application().clock(), timing,
      [this](double p) { window_.setFrameInternal(lerp(frame_.from, frame_.to, p), true); },
      once(std::move(completion)));
  TimedTransition* t = transition.get();
  frame_.transition = std::move(transition);
  if (!window_.application().showsAnimationFrames()) t->skipFrames();
  t->start();
}

void WindowAnimations::animateAlpha(double to, TransitionTiming timing, std::function<void()> completion) {
  double now = window_.application().clock().now();
  // A fade from 0 to 1 replaced at progress 0.5 gives 0.5 here, so the new one starts without a
  // jump.
  double from = alphaAt(now, window_.alphaValue());
  cancelAlpha();
  alpha_.from = from;
  alpha_.to = std::clamp(to, 0.0, 1.0);
  auto transition = std::make_unique<TimedTransition>(
      window_.application().loop(), window_.application().clock(), timing,
      [this](double p) { window_.setAlphaInternal(lerp(alpha_.from, alpha_.to, p)); }, once(std::move(completion)));
  TimedTransition* t = transition.get();
  // The track owns the transition before it starts, so queries made during its first step already
  // find it.
  alpha_.transition = std::move(transition);
  if (!window_.application().showsAnimationFrames()) t->skipFrames();
  t->start();
}

void WindowAnimations::cancelFrame() {
  if (frame_.transition) frame_.transition->cancel();
}

void WindowAnimations::cancelAlpha() {
  if (alpha_.transition) alpha_.transition->cancel();
}

bool WindowAnimations::isRunning() const {
  return (frame_.transition && frame_.transition->isRunning()) ||
         (alpha_.transition && alpha_.transition->isRunning());
}

Rect WindowAnimations::frameAt(double t, const Rect& model) const {
  // A finished or cancelled transition stays in its track until replaced, so a pointer test alone
  // would not tell whether it still runs.
  if (!frame_.transition || !frame_.transition->isRunning()) return model;
  return lerp(frame_.from, frame_.to, frame_.transition->progressAt(t));
}

double WindowAnimations::alphaAt(double t, double model) const {
  if (!alpha_.transition || !alpha_.transition->isRunning()) return model;
  return lerp(alpha_.from, alpha_.to, alpha_.transition->progressAt(t));
}

}  // namespace gp
