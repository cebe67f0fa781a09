/*
 * Shows an agent count in a gradient capsule with a chevron for the expanded state and a pulse
 * spreading out behind it. configure() takes the state, sets the texts and requests new size,
 * layout and display; layout() places the label and chevron, while updateLayer() styles the two
 * background layers and starts the pulse. The badge is hidden while the count is below 1.
 */
#include "app/widgets/AgentBadge.h"

#include "app/settings/Theme.h"
#include "app/widgets/AnimationHelpers.h"
#include "platform/graphics/AnimationKeyPaths.h"

namespace gp {

namespace {
// intrinsicContentSize() and layout() must use the same spacing, or the label no longer gets
// exactly the width it asked for.
constexpr double kLead = 10, kGap = 4, kTrail = 8;
}

AgentBadge::AgentBadge(WidgetContext& ctx)
    : View(Rect::make(0, 0, 0, kHeight)), ctx_(ctx), label_(std::make_shared<Label>()),
      chevron_(std::make_shared<SymbolView>("chevron.down", 9, FontWeight::Heavy, DynamicColor::fixed(Color::white(1)))),
      bg_(GradientLayer::create()), pulse_(Layer::create()) {
  setHidden(true);
  pulse_->name = "pulse";
  pulse_->cornerCurve = CornerCurve::Continuous;
  // The pulse is visible only through its animation; without one it stays transparent.
  pulse_->opacity = 0;
  bg_->name = "bg";
  bg_->cornerCurve = CornerCurve::Continuous;
  bg_->masksToBounds = true;  // the gradient keeps to the capsule
  bg_->startPoint = {0, 1};
  bg_->endPoint = {1, 0};
  // Added first to lie behind the capsule, and as a sibling of bg_, whose mask would otherwise cut
  // the pulse off at the edge.
  layer()->addSublayer(pulse_);
  layer()->addSublayer(bg_);
  addSubview(label_);
  addSubview(chevron_);
  // The row lays the badge out by constraints: it keeps its whole width.
  setContentHuggingPriority(1000, LayoutAxis::Horizontal);
  setContentCompressionResistancePriority(1000, LayoutAxis::Horizontal);
}

void AgentBadge::configure(int count, bool expanded) {
  if (count == count_ && expanded == expanded_) return;
  count_ = count;
  expanded_ = expanded;
  setHidden(count < 1);
  // A hidden view is not displayed, so the hidden badge drops its pulse here.
  if (count < 1) pulse_->removeAnimation(kPulseKey);
  // Below 1 the old text and symbol stay, unseen, until the next positive count replaces them.
  if (count >= 1) {
    AttributedString text("🤖 ", {Theme::rounded(12, FontWeight::Medium), Color::white(1)});
    text.append("×" + std::to_string(count), {Theme::rounded(11.5, FontWeight::Bold), Color::white(1)});
    label_->setAttributedText(text);
    chevron_->setSymbol(expanded ? "chevron.up" : "chevron.down");
  }
  // The width follows the text, so going from 9 to 10 needs a new measurement.
  invalidateIntrinsicContentSize();
  setNeedsLayout();
  setNeedsDisplay();
}

Size AgentBadge::intrinsicContentSize() const {
  // A label 30 wide and a chevron 10 wide give 10 + 30 + 4 + 10 + 8 = 62.
  return {kLead + label_->intrinsicContentSize().width + kGap + chevron_->intrinsicContentSize().width + kTrail,
          kHeight};
}

void AgentBadge::layout() {
  View::layout();
  const Size size = bounds().size;
  const Size l = label_->intrinsicContentSize();
  const Size c = chevron_->intrinsicContentSize();
  // The label takes what the chevron and spacing leave. With a chevron 10 wide, a badge narrower
  // than 32 would make that negative, hence the clamp to 0.
  label_->setFrame(Rect::make(kLead, (size.height - l.height) / 2,
                              std::max(0.0, size.width - kLead - kGap - c.width - kTrail), l.height));
  chevron_->setFrame(Rect::make(size.width - kTrail - c.width, (size.height - c.height) / 2, c.width, c.height));
}

void AgentBadge::updateLayer() {
  const Size size = bounds().size;
  for (const auto& l : {pulse_, std::shared_ptr<Layer>(bg_)}) {
    l->setFrame(Rect::ofSize(size));
    // Half the height rounds the ends into a capsule.
    l->cornerRadius = size.height / 2;
  }
  const AppSettings& s = ctx_.settings();
  bg_->colors = {resolve(Theme::agentAccent(s)), resolve(Theme::agentDeep(s))};
  pulse_->backgroundColor = resolve(Theme::agentAccent(s).withAlpha(0.55));
  // Added only when missing: every badge keeps the common phase, and the
  // pulse comes back after the layer lost it out of a window.
  if (count_ < 1 || pulse_->animation(kPulseKey)) return;
  AnimationGroup g;
  // Growth and fade share the group's duration and timing, so the pulse reaches 1.42 times its
  // size just as it turns transparent, and the jump back to the start shows no shrinking.
  g.add(anim::basic(keypath::kTransformScale, 1.0, 1.42)).add(anim::basic(keypath::kOpacity, 0.5, 0.0));
  g.duration = 1.9;
  g.timingFunction = TimingFunction::easeOut();
  pulse_->addAnimation(anim::atRate(anim::looping(g, ctx_.motion().epoch()), anim::kDotFrames), kPulseKey,
                       ctx_.mediaNow());
}

}  // namespace gp
