#include "app/widgets/AgentCell.h"

#include <algorithm>

#include "app/settings/Status.h"
#include "app/settings/Theme.h"
#include "app/widgets/AgentRowText.h"
#include "app/widgets/ShadowsEscape.h"
#include "app/widgets/UsageText.h"
#include "platform/ui/SystemColors.h"

namespace gp {

AgentCell::AgentCell(WidgetContext& ctx, std::string id)
    : View(Rect::make(0, 0, 400, Theme::agentRowHeight)), ctx_(ctx),
      card_(std::make_shared<GroupCard>(ctx, Theme::group(ctx.settings()))),
      axis_(std::make_shared<AgentAxisView>(ctx)), nameLabel_(std::make_shared<Label>()),
      chip_(std::make_shared<AgentTag>(10, 16, 7)), usage_(std::make_shared<UsageMetricsView>(ctx)),
      stepLabel_(std::make_shared<Label>()), pill_(std::make_shared<CapsuleLabel>(ctx)) {
  setNeedsLayout();
  setIdentifier(std::move(id));
  letShadowsEscape(*this);
  addSubview(card_);
  for (const std::shared_ptr<View>& v : std::initializer_list<std::shared_ptr<View>>{
           axis_, nameLabel_, chip_, usage_, stepLabel_, pill_}) {
    card_->addSubview(v);
  }
  nameLabel_->setFont(Theme::font(12, FontWeight::Medium));
  nameLabel_->setTextColor(colors::kLabel);
  nameLabel_->setTruncation(TruncationMode::Tail);
  nameLabel_->setContentHuggingPriority(750, LayoutAxis::Horizontal);
  nameLabel_->setContentCompressionResistancePriority(250, LayoutAxis::Horizontal);
  stepLabel_->setFont(Theme::rounded(10.5, FontWeight::Medium));
  stepLabel_->setTruncation(TruncationMode::Tail);
  stepLabel_->setMaximumNumberOfLines(1);
  stepLabel_->setAlignment(TextAlignment::Right);
  stepLabel_->setContentCompressionResistancePriority(250, LayoutAxis::Horizontal);
  dropLift();
}

void AgentCell::dropLift() {
  if (card_->state().lift == HoverLift::none) return;
  card_->setHover(HoverLift::none, std::nullopt, std::nullopt, false);
}

void AgentCell::configure(const AgentInfo& agent, const std::string& parentStatus,
                          const std::string& parentModel, bool isFirstNode, bool isLastNode,
                          bool isLastRow) {
  const AppSettings& s = ctx_.settings();
  card_->configure(isLastRow ? SliceRole::bottom : SliceRole::middle, false, true, true, isFirstNode);
  card_->setAccent(parentStatus);
  axis_->configure(agent.running(), isLastNode);
  nameLabel_->setText(AgentRowText::name(agent));

  const auto tag = AgentRowText::tag(agent.type);
  chipCollapsed_ = !tag;
  chip_->setHidden(!tag);
  if (tag) {
    const DynamicColor accent = tag->accent == AgentRowText::TagAccent::manager ? Theme::agentManagerAccent(s)
                                : tag->accent == AgentRowText::TagAccent::worker ? Theme::agentAccent(s)
                                                                                 : Theme::agentNeutralAccent(s);
    chip_->configure(tag->text, accent, accent.withAlpha(0.22), accent.withAlpha(0.48));
  }

  agent_ = agent;
  parentModel_ = parentModel;
  configureUsage();

  const auto step = AgentRowText::stepLine(agent, s.showStepLabel(), s.effectiveLang());
  stepLabel_->setText(step.text);
  stepLabel_->setTextColor(step.colorStatus.empty() ? colors::kSecondaryLabel
                                                    : Status::accent(step.colorStatus, s));

  pillCollapsed_ = !s.showStatusLabels();
  pill_->setHidden(pillCollapsed_);
  if (!pillCollapsed_) {
    const std::string word = AgentRowText::status(agent);
    pill_->configure(word, Status::label(word, s));
  }
  dropLift();
  setNeedsLayout();
}

void AgentCell::configureUsage() {
  const std::int64_t work = AgentRowText::workSeconds(agent_, ctx_.wallNow());
  usage_->configure(UsageText::usageText(ctx_.settings(), effectiveAppearance(), work, agent_.tokens, true),
                    static_cast<int>(std::clamp<std::int64_t>(agent_.ctxPct(), -1, 1000)),
                    AgentRowText::model(agent_, parentModel_), false);
}

void AgentCell::viewDidChangeEffectiveAppearance() {
  View::viewDidChangeEffectiveAppearance();
  configureUsage();
}

void AgentCell::setHovered(HoverLift lift, std::optional<Point> groupCenter,
                           std::optional<SliceRole> groupRole, bool animated) {
  std::optional<Point> inCard;
  if (groupCenter) inCard = card_->convertPointFrom(*groupCenter, this);
  card_->setHover(lift, inCard, groupRole, animated);
}

void AgentCell::layout() {
  View::layout();
  const Size size = bounds().size;
  const double inset = Theme::cardCellInset;
  card_->setFrame(Rect::make(inset, 0, std::max(0.0, size.width - 2 * inset), size.height));
  const double w = card_->bounds().size.width, h = size.height, midY = h / 2;
  axis_->setFrame(Rect::make(kAxisX, 0, kAxisWidth, h));

  const Size pill = pillCollapsed_ ? Size{0, 0} : pill_->intrinsicContentSize();
  const double pillX = w - Theme::inset - pill.width;
  pill_->setFrame(Rect::make(pillX, midY - pill.height / 2, pill.width, pill.height));

  const Size name = nameLabel_->intrinsicContentSize();
  const Size chip = chipCollapsed_ ? Size{0, 16} : chip_->intrinsicContentSize();
  const double chipX = pillX - kGap - chip.width;
  const double nameY = midY + 1;
  nameLabel_->setFrame(Rect::make(kTextX, nameY, std::clamp(name.width, 0.0, std::max(0.0, chipX - kGap - kTextX)),
                                  name.height));
  const double nameMid = nameY + name.height / 2;
  chip_->setFrame(Rect::make(chipX, nameMid - chip.height / 2, chip.width, chip.height));

  const Size usage = usage_->intrinsicContentSize();
  const double usageW = std::clamp(usage.width, 0.0, std::max(0.0, pillX - kGap - kTextX));
  const double usageTop = midY - 1;
  usage_->setFrame(Rect::make(kTextX, usageTop - usage.height, usageW, usage.height));
  const double stepX = kTextX + usageW + 10;
  const double stepH = stepLabel_->intrinsicContentSize().height;
  stepLabel_->setFrame(Rect::make(stepX, usageTop - usage.height / 2 - stepH / 2,
                                  std::max(0.0, pillX - kGap - stepX), stepH));
}

View* AgentCell::hitTest(Point pointInSuperview) {
  return View::hitTest(pointInSuperview) ? this : nullptr;
}

}  // namespace gp
