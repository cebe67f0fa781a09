/*
 * Shows one task as three labels: title and right-hand text on a shared baseline, token split
 * below. configure keeps a copy of the texts and fills the labels, and layout later builds the
 * token split again from that copy, because how it is spelled depends on the card's width. The
 * string builders touch no view; they turn the texts into styled runs.
 */
#include "app/statswindow/TaskCard.h"

#include <algorithm>

#include "app/settings/Localization.h"
#include "app/settings/Theme.h"
#include "app/statswindow/StatsColors.h"
#include "platform/ui/SystemColors.h"
#include "platform/ui/TextMeasure.h"

namespace gp {
namespace {

constexpr double kTitleTop = 9;
constexpr double kUsageGap = 5;

AttributedString rightText(const TaskCardTexts& t) {
  AttributedString s("⏱ " + t.duration, TextStyle::dynamic(Theme::rounded(12, FontWeight::Semibold), colors::kSecondaryLabel));
  // A dash standing in for a missing cost takes the duration's grey; the cost colour marks a real
  // amount.
  s.append("   " + t.cost, TextStyle::dynamic(Theme::rounded(12, FontWeight::Bold),
                                              t.hasCost ? DynamicColor::fixed(statscolors::kCost)
                                                        : colors::kSecondaryLabel));
  s.paragraph.alignment = TextAlignment::Right;
  s.paragraph.truncation = TruncationMode::Tail;
  return s;
}

// How much of the token split's spelling a card has room for.
enum class UsageForm { full, tight, figures };

// With English words and counts of 1k, 2k and 3k, full reads "↓1k Output  ·  ↑2k Input  ·  ⟳3k
// Cache", tight narrows the gaps around the dots, and figures reads "↓1k · ↑2k · ⟳3k". The model,
// when known, stays in every form.
AttributedString usageText(const TaskCardTexts& t, const AppSettings& settings, UsageForm form) {
  const TextStyle number = TextStyle::dynamic(Theme::rounded(11.5, FontWeight::Semibold), colors::kSecondaryLabel);
  const TextStyle word = TextStyle::dynamic(Theme::font(10.5), colors::kTertiaryLabel);
  const std::string dot = form == UsageForm::full ? "  ·  " : " · ";
  auto named = [&](const char* zh, const char* en) {
    return form == UsageForm::figures ? dot : std::string(" ") + L(settings, zh, en) + dot;
  };
  AttributedString s("↓" + t.out, number);
  s.append(named("输出", "Output"), word);
  s.append("↑" + t.in, number);
  s.append(named("输入", "Input"), word);
  s.append("⟳" + t.cache, number);
  if (form != UsageForm::figures) s.append(L(settings, " 缓存", " Cache"), word);
  if (t.model) {
    s.append(form == UsageForm::full ? "   ·   " : dot, word);
    s.append(*t.model, number);
  }
  s.paragraph.truncation = TruncationMode::Tail;
  return s;
}

}  // namespace

TaskCard::TaskCard(WidgetContext& ctx)
    : GlassCard(ctx, Theme::chip(ctx.settings()), false), ctx_(ctx), title_(std::make_shared<Label>()),
      right_(std::make_shared<Label>()), usage_(std::make_shared<Label>()) {
  setFlipped(true);
  layer()->name = "taskCard";
  title_->layer()->name = "title";
  title_->setFont(Theme::rounded(13, FontWeight::Semibold));
  title_->setTextColor(colors::kLabel);
  title_->setTruncation(TruncationMode::Tail);
  right_->layer()->name = "right";
  right_->setAlignment(TextAlignment::Right);
  right_->setTruncation(TruncationMode::Tail);
  usage_->layer()->name = "usage";
  usage_->setTruncation(TruncationMode::Tail);
  for (const auto& l : {title_, right_, usage_}) addSubview(l);
}

void TaskCard::configure(const TaskCardTexts& t) {
  texts_ = t;
  title_->setText(t.title);
  right_->setAttributedText(rightText(t));
  // Full is only the starting form; the layout requested below picks the one that fits.
  usage_->setAttributedText(usageText(t, ctx_.settings(), UsageForm::full));
  for (const auto& l : {title_, right_, usage_}) l->setToolTip(t.detail);
  setNeedsLayout();
}

void TaskCard::layout() {
  GlassCard::layout();
  const double w = bounds().size.width;
  const double inset = Theme::inset;
  const Size t = title_->intrinsicContentSize();
  const Size r = right_->intrinsicContentSize();
  const double usageRoom = std::max(0.0, w - 2 * inset);
  // Tries the widest form first on every pass, so a card that grows gets its words back. If even
  // figures is too wide, it stays set and the tail is truncated. The label must hold the chosen
  // text before its height is read.
  for (UsageForm form : {UsageForm::full, UsageForm::tight, UsageForm::figures}) {
    const AttributedString text = usageText(texts_, ctx_.settings(), form);
    usage_->setAttributedText(text);
    if (measureText(text).size.width <= usageRoom) break;
  }
  const Size u = usage_->intrinsicContentSize();
  const double rightX = w - inset - kRightWidth;
  // With w = 400 and an inset of 12, rightX is 238 and the title gets at most 216. The inner max
  // keeps the upper bound at zero or more in a very narrow card, as std::clamp is undefined when
  // its bounds cross.
  title_->setFrame(Rect::make(inset, kTitleTop, std::clamp(t.width, 0.0, std::max(0.0, rightX - 10 - inset)), t.height));
  // The right text sits on the title's first baseline.
  const double baseline = kTitleTop + title_->firstBaselineOffsetFromTop();
  right_->setFrame(Rect::make(rightX, baseline - right_->firstBaselineOffsetFromTop(), kRightWidth, r.height));
  usage_->setFrame(Rect::make(inset, kTitleTop + t.height + kUsageGap, usageRoom, u.height));
}

}  // namespace gp
