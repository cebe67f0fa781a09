/*
 * Fills and lays out one recyclable agent row. configure() turns the agent's values into texts,
 * colours and hidden flags, largely through AgentRowText, then asks for a layout. layout() reads
 * those flags and the parts' intrinsic sizes: it places the capsule first, from the right, and
 * divides the width left of it between name and tag above the centre line, usage and step below
 * it. Hover goes straight to the card slice.
 */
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
  setIdentifier(std::move(id));
  // layout() counts y downwards: the name's top is midY less its height, which lies above the
  // centre only in a flipped view.
  setFlipped(true);
  letShadowsEscape(*this);
  // The card first, so every part lies over it.
  for (const std::shared_ptr<View>& v :
       std::initializer_list<std::shared_ptr<View>>{card_, axis_, nameLabel_, chip_, usage_, stepLabel_, pill_}) {
    addSubview(v);
  }
  card_->layer()->name = "card";
  nameLabel_->layer()->name = "name";
  chip_->layer()->name = "tag";
  usage_->layer()->name = "usage";
  stepLabel_->layer()->name = "step";
  pill_->layer()->name = "status";
  nameLabel_->setFont(Theme::font(12, FontWeight::Medium));
  nameLabel_->setTextColor(colors::kLabel);
  nameLabel_->setTruncation(TruncationMode::Tail);
  stepLabel_->setFont(Theme::rounded(10.5, FontWeight::Medium));
  stepLabel_->setTruncation(TruncationMode::Tail);
  stepLabel_->setMaximumNumberOfLines(1);
  stepLabel_->setAlignment(TextAlignment::Right);
  // Squeezed by the usage columns, the step is cut at its frame instead of
  // running under the status capsule.
  stepLabel_->layer()->masksToBounds = true;
}

// isLastRow shapes the card slice while isLastNode goes to the timeline, so the caller works out
// both. The card's accent follows the parent session, but timeline and capsule follow the agent: a
// finished agent reads done on a card coloured for a working session.
void AgentCell::configure(const AgentInfo& agent, SessionStatus parentStatus,
                          const std::string& parentModel, bool isFirstNode, bool isLastNode, bool isLastRow) {
  const AppSettings& s = ctx_.settings();
  card_->configure(isLastRow ? SliceRole::bottom : SliceRole::middle, false, true, true, isFirstNode);
  card_->setAccent(parentStatus);
  axis_->configure(agent.running(), isLastNode);
  nameLabel_->setText(AgentRowText::name(agent));

  const auto tag = AgentRowText::tag(agent.type);
  // The chip is not configured without a tag and would still show its last agent's type, so it
  // must be hidden.
  chip_->setHidden(!tag);
  if (tag) {
    const DynamicColor accent = tag->accent == AgentRowText::TagAccent::manager ? Theme::agentManagerAccent(s)
                                : tag->accent == AgentRowText::TagAccent::worker ? Theme::agentAccent(s)
                                                                                 : Theme::agentNeutralAccent(s);
    chip_->configure(tag->text, accent, accent.withAlpha(0.22), accent.withAlpha(0.48));
  }

  const std::int64_t work = AgentRowText::workSeconds(agent, ctx_.wallNow());
  // The percentage is clamped in 64 bits before the cast, so 5,000,000,000 becomes 1000 instead of
  // overflowing an int; -1 passes through unchanged.
  usage_->configure(UsageText::usageText(s, work, agent.tokens, true),
                    static_cast<int>(std::clamp<std::int64_t>(agent.ctxPct(), -1, 1000)),
                    AgentRowText::model(agent, parentModel), false);

  const auto step = AgentRowText::stepLine(agent, s.showStepLabel(), s.effectiveLang());
  stepLabel_->setText(step.text);
  stepLabel_->setTextColor(step.colorStatus ? Status::accent(*step.colorStatus, s) : colors::kSecondaryLabel);

  pill_->setHidden(!s.showStatusLabels());
  if (s.showStatusLabels()) {
    const SessionStatus word = AgentRowText::status(agent);
    pill_->configure(word, Status::label(word, s));
  }
  // A recycled cell drops the lift of its last use.
  card_->setHover(HoverLift::none, std::nullopt, std::nullopt, false);
  // Texts and hidden flags decide the widths that layout() divides up.
  setNeedsLayout();
}

void AgentCell::setHovered(HoverLift lift, std::optional<Point> groupCenter, std::optional<SliceRole> groupRole,
                           bool animated) {
  card_->setHoverFrom(*this, lift, groupCenter, groupRole, animated);
}

void AgentCell::layout() {
  View::layout();
  // Distances from the top; x from the card's leading edge, which sits
  // cardCellInset inside the cell.
  const Size size = bounds().size;
  const double x0 = Theme::cardCellInset, w = std::max(0.0, size.width - 2 * x0), midY = size.height / 2;
  card_->setFrame(Rect::make(x0, 0, w, size.height));
  axis_->setFrame(Rect::make(x0 + kAxisX, 0, kAxisWidth, size.height));

  // A hidden tag or capsule is collapsed to no width, leaving its room to the text.
  const Size pill = pill_->isHidden() ? Size{0, 0} : pill_->intrinsicContentSize();
  const double pillX = x0 + w - Theme::inset - pill.width;
  pill_->setFrame(Rect::make(pillX, midY - pill.height / 2, pill.width, pill.height));

  const double textX = x0 + kTextX;
  const Size name = nameLabel_->intrinsicContentSize();
  const Size chip = chip_->isHidden() ? Size{0, 16} : chip_->intrinsicContentSize();
  // With textX at 60, pillX at 300 and a tag 50 wide, the tag starts at 300 - 8 - 50 = 242 and the
  // name may take 242 - 8 - 60 = 174.
  const double chipX = pillX - kGap - chip.width;
  const double nameBottom = midY - 1;  // 1 above the centre
  // The inner max keeps clamp's upper bound from falling below 0 in a narrow cell, which would be
  // undefined behaviour.
  nameLabel_->setFrame(Rect::make(textX, nameBottom - name.height,
                                  std::clamp(name.width, 0.0, std::max(0.0, chipX - kGap - textX)), name.height));
  const double nameMid = nameBottom - name.height / 2;
  chip_->setFrame(Rect::make(chipX, nameMid - chip.height / 2, chip.width, chip.height));

  const Size usage = usage_->intrinsicContentSize();
  const double usageW = std::clamp(usage.width, 0.0, std::max(0.0, pillX - kGap - textX));
  const double usageTop = midY + 1;  // 1 below the centre
  usage_->setFrame(Rect::make(textX, usageTop, usageW, usage.height));
  // In the same example, usage 100 wide puts the step at 170 with 300 - 8 - 170 = 122 left. Usage
  // filling all 232 puts it at 302, and the max turns -10 into no width.
  const double stepX = textX + usageW + 10;
  const double stepH = stepLabel_->intrinsicContentSize().height;
  stepLabel_->setFrame(Rect::make(stepX, usageTop + usage.height / 2 - stepH / 2,
                                  std::max(0.0, pillX - kGap - stepX), stepH));
}

// The base search serves only as a yes or no: a hit on any part returns the cell, and a miss stays
// null.
View* AgentCell::hitTest(Point pointInSuperview) {
  return View::hitTest(pointInSuperview) ? this : nullptr;
}

}  // namespace gp
