#include "app/widgets/AgentAxisView.h"

#include "app/settings/Status.h"
#include "app/settings/Theme.h"
#include "app/widgets/AnimationHelpers.h"
#include "platform/graphics/AnimationKeyPaths.h"

namespace gp {

AgentAxisView::AgentAxisView(WidgetContext& ctx) : ctx_(ctx), line_(Layer::create()), dot_(Layer::create()) {
  line_->name = "line";
  dot_->name = "node";
  dot_->cornerCurve = CornerCurve::Continuous;
  layer()->addSublayer(line_);  // the node covers the line
  layer()->addSublayer(dot_);
}

void AgentAxisView::configure(bool running, bool stopsAtNode) {
  running_ = running;
  stopsAtNode_ = stopsAtNode;
  setNeedsDisplay();
}

void AgentAxisView::updateLayer() {
  const Size size = bounds().size;
  const double cx = size.width / 2, cy = size.height / 2;
  dot_->setFrame(Rect::make(cx - kNode / 2, cy - kNode / 2, kNode, kNode));
  dot_->cornerRadius = kNode / 2;
  // With a height of 40, stopsAtNode_ makes the line cover y 20 to 40; otherwise it covers 0 to
  // 40.
  const double b = stopsAtNode_ ? cy : 0;
  line_->setFrame(Rect::make(cx - 1, b, 2, std::max(0.0, size.height - b)));

  const AppSettings& s = ctx_.settings();
  line_->backgroundColor = resolve(Theme::agentAccent(s).withAlpha(0.32));
  dot_->shadowRadius = 4;
  dot_->shadowOffset = {0, 0};
  // The same layer serves both states, so the glow, dimmed opacity and blink of a running node
  // must all be undone here.
  if (!running_) {
    dot_->backgroundColor = resolve(Status::accent(SessionStatus::done, s));
    dot_->shadowOpacity = 0;
    dot_->opacity = 1;
    dot_->removeAnimation(kBlinkKey);
    return;
  }
  const Color accent = resolve(Theme::agentAccent(s));
  // Colours are set before the animation check, so a changed accent shows without restarting the
  // blink.
  dot_->backgroundColor = accent;
  dot_->shadowColor = accent;
  dot_->shadowOpacity = 0.8;
  // The node rests at the blink's low end whenever the animation is missing.
  dot_->opacity = 0.35;
  // Added only when missing, so the blink keeps its phase through redisplays
  // and comes back after the layer lost it out of a window.
  if (dot_->animation(kBlinkKey)) return;
  BasicAnimation blink = anim::basic(keypath::kOpacity, 1.0, 0.35, 0.8);
  blink.autoreverses = true;
  blink.timingFunction = TimingFunction::easeInEaseOut();
  dot_->addAnimation(anim::atRate(anim::looping(blink, ctx_.motion().epoch()), anim::kFadeFrames), kBlinkKey,
                     ctx_.mediaNow());
}

}  // namespace gp
