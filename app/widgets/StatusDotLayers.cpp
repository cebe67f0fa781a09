/*
 * Assembles a status dot under a host layer. The core and its two gradients are created once and
 * kept through every build, while decorations are removed by name and made anew. build first
 * resets the core and then hands over to the method for the status. motionAlive finds the
 * decorations by the same names, so a layer named differently would be neither removed nor
 * checked.
 */
#include "app/widgets/StatusDotLayers.h"

#include <algorithm>
#include <array>

namespace gp {

StatusDotLayers::StatusDotLayers(std::shared_ptr<Layer> host)
    : host_(std::move(host)), core_(Layer::create()), sphere_(GradientLayer::create()),
      shade_(GradientLayer::create()) {
  core_->name = "core";
  core_->cornerCurve = CornerCurve::Continuous;
  core_->shadowOffset = {0, 0};
  core_->shadowOpacity = 1;
  host_->addSublayer(core_);
  for (const auto& g : {sphere_, shade_}) {
    g->masksToBounds = true;
    g->hidden = true;
    core_->addSublayer(g);
  }
  sphere_->name = "sphere";
  sphere_->startPoint = {0.15, 1.0};
  sphere_->endPoint = {0.85, 0};
  shade_->name = "shade";
  shade_->startPoint = {0.5, 1.0};
  shade_->endPoint = {0.5, 0};
}

void StatusDotLayers::layout(Size size) {
  core_->setFrame(Rect::ofSize(size));
  core_->cornerRadius = size.width / 2;
}

void StatusDotLayers::build(Size size, const DotLook& look, const DotMotion& motion) {
  // The inner loop repeats until the name is gone, so even several layers of one name leave
  // nothing behind.
  for (const char* name : {kEye, kTyping, kRing, kCheck, kPause}) {
    while (auto l = host_->sublayerNamed(name)) l->removeFromSuperlayer();
  }
  // Animations and opacity left by the previous status would otherwise carry over into this one.
  core_->removeAllAnimations();
  core_->opacity = 1;
  layout(size);

  const bool still = isStatic(look.status);
  core_->backgroundColor = look.accent;
  core_->shadowColor = look.accent;
  core_->shadowRadius = still ? 1.5 : 4;
  core_->shadowOpacity = 1;
  // Taken from the core's bounds, so it depends on the layout call above having applied the new
  // size.
  core_->shadowPath = Path::ellipse(core_->bounds);

  sphere_->hidden = !look.glossy;
  shade_->hidden = !look.glossy;
  if (look.glossy) {
    core_->shadowRadius = 5;
    // In the glossy look idle and seen lose their halo entirely; in the flat look they keep a
    // narrow one of radius 1.5.
    core_->shadowOpacity = still ? 0 : 0.3;
    for (const auto& g : {sphere_, shade_}) {
      g->setFrame(core_->bounds);
      g->cornerRadius = size.width / 2;
    }
    sphere_->colors = {look.sphereTop, look.accent};
    shade_->colors = {Color::white(1, 0.55), Color::clear(), Color::clear(), Color::white(0, 0.28)};
    // Clear from 0.16 to 0.8, which leaves a light rim at the top and a dark one at the bottom.
    shade_->locations = {0, 0.16, 0.8, 1};
  }

  switch (look.status) {
    case SessionStatus::checking: buildChecking(size, look, motion); break;
    case SessionStatus::working: buildWorking(size, look, motion); break;
    case SessionStatus::needs: buildNeeds(size, look, motion); break;
    case SessionStatus::paused: buildPause(size, !look.compact, motion); break;
    case SessionStatus::done: buildDone(size, motion.pop, !look.compact, motion); break;
    case SessionStatus::idle:
    case SessionStatus::seen: break;
  }
}

bool StatusDotLayers::motionAlive(double now) const {
  core_->removeFinishedAnimations(now);
  if (core_->hasAnimations()) return true;
  for (const auto& l : host_->sublayers()) {
    // Check and pause layers are passed over, so an animation on them does not count as looping
    // motion.
    if (l->name != kTyping && l->name != kEye && l->name != kRing) continue;
    l->removeFinishedAnimations(now);
    if (l->hasAnimations()) return true;
    // The search goes one level below a decoration; an animation nested deeper would not be found.
    for (const auto& sub : l->sublayers()) {
      sub->removeFinishedAnimations(now);
      if (sub->hasAnimations()) return true;
    }
  }
  return false;
}

}  // namespace gp
