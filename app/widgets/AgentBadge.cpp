#include "app/widgets/AgentBadge.h"

#include "app/settings/Theme.h"
#include "app/widgets/AnimationHelpers.h"
#include "app/widgets/SymbolImage.h"

namespace gp {

namespace {
constexpr double kLead = 10, kGap = 4, kTrail = 8;
}

AgentBadge::AgentBadge(WidgetContext& ctx)
    : View(Rect::make(0, 0, 0, kHeight)), ctx_(ctx), label_(std::make_shared<Label>()),
      chevron_(std::make_shared<ImageView>()), bg_(GradientLayer::create()), pulse_(Layer::create()) {
  setNeedsLayout();
  setHidden(true);
  pulse_->name = "pulse";
  pulse_->cornerCurve = CornerCurve::Continuous;
  pulse_->opacity = 0;
  bg_->name = "bg";
  bg_->cornerCurve = CornerCurve::Continuous;
  bg_->masksToBounds = true;  // the gradient keeps to the capsule
  bg_->startPoint = {0, 1};
  bg_->endPoint = {1, 0};
  layer()->addSublayer(pulse_);
  layer()->addSublayer(bg_);
  label_->setFont(Theme::rounded(11.5, FontWeight::Bold));
  chevron_->setImageScaling(ImageScaling::None);
  chevron_->setContentTintColor(DynamicColor::fixed(Color::white(1)));
  addSubview(label_);
  addSubview(chevron_);
  setContentHuggingPriority(1000, LayoutAxis::Horizontal);
  setContentCompressionResistancePriority(1000, LayoutAxis::Horizontal);
}

void AgentBadge::configure(int count, bool expanded) {
  if (count == count_ && expanded == expanded_) return;
  count_ = count;
  expanded_ = expanded;
  setHidden(count < 1);
  if (count < 1) {
    pulse_->removeAnimation(kPulseKey);
  } else {
    AttributedString text("🤖 ", {Theme::rounded(12, FontWeight::Medium), Color::white(1)});
    text.append("×" + std::to_string(count), {Theme::rounded(11.5, FontWeight::Bold), Color::white(1)});
    label_->setAttributedText(text);
    chevronSymbol_ = expanded ? "chevron.up" : "chevron.down";
    chevron_->setImage(symbolImage(chevronSymbol_, 9, FontWeight::Heavy, backingScale()));
    restyle();
    startPulse();
  }
  invalidateIntrinsicContentSize();
  setNeedsLayout();
}

Size AgentBadge::intrinsicContentSize() const {
  return {kLead + label_->intrinsicContentSize().width + kGap +
              std::max(0.0, chevron_->intrinsicContentSize().width) + kTrail,
          kHeight};
}

void AgentBadge::layout() {
  View::layout();
  const Size size = bounds().size;
  bg_->setFrame(Rect::ofSize(size));
  pulse_->setFrame(Rect::ofSize(size));
  bg_->cornerRadius = pulse_->cornerRadius = size.height / 2;
  const Size l = label_->intrinsicContentSize();
  const Size c = chevron_->intrinsicContentSize();
  const double cw = std::max(0.0, c.width), ch = std::max(0.0, c.height);
  label_->setFrame(Rect::make(kLead, (size.height - l.height) / 2,
                              std::max(0.0, size.width - kLead - kGap - cw - kTrail), l.height));
  chevron_->setFrame(Rect::make(size.width - kTrail - cw, (size.height - ch) / 2, cw, ch));
}

void AgentBadge::startPulse() {
  if (pulse_->animation(kPulseKey)) return;
  AnimationGroup g;
  g.add(anim::basic("transform.scale", 1.0, 1.42)).add(anim::basic("opacity", 0.5, 0.0));
  g.duration = 1.9;
  g.timingFunction = TimingFunction::easeOut();
  pulse_->addAnimation(anim::looping(g, ctx_.motion().epoch()), kPulseKey, ctx_.mediaNow());
}

void AgentBadge::viewDidMoveToHost() {
  View::viewDidMoveToHost();
  if (host() && count_ > 0) startPulse();
}

void AgentBadge::viewDidChangeEffectiveAppearance() {
  View::viewDidChangeEffectiveAppearance();
  restyle();
}

void AgentBadge::restyle() {
  const AppSettings& s = ctx_.settings();
  bg_->colors = {resolve(Theme::agentAccent(s)), resolve(Theme::agentDeep(s))};
  pulse_->backgroundColor = resolve(Theme::agentAccent(s).withAlpha(0.55));
}

}  // namespace gp
