/*
 * Stacks three labels from the top of a glass card and sizes each from its own content. Either
 * configure overload fills the value and the line below it, then asks for a new layout because the
 * text sizes may have changed. The height the card reports uses the same constants as its layout,
 * so the two have to change together.
 */
#include "app/statswindow/OverviewCard.h"

#include <algorithm>

#include "app/settings/Localization.h"
#include "app/settings/Status.h"
#include "app/settings/Theme.h"
#include "platform/ui/SystemColors.h"

namespace gp {
namespace {

constexpr double kInsetX = 12;
constexpr double kTop = 10;
constexpr double kTrailing = 8;
constexpr double kSpacing = 2;

std::shared_ptr<Label> label(const char* name, const FontDescriptor& font, const DynamicColor& color) {
  auto l = std::make_shared<Label>();
  l->layer()->name = name;
  l->setFont(font);
  l->setTextColor(color);
  l->setTruncation(TruncationMode::Tail);
  return l;
}

}  // namespace

OverviewCard::OverviewCard(WidgetContext& ctx, std::string caption, const DynamicColor& valueColor)
    : GlassCard(ctx, Theme::card(ctx.settings()), false), ctx_(ctx),
      caption_(label("caption", Theme::font(11, FontWeight::Medium), colors::kSecondaryLabel)),
      value_(label("value", Theme::rounded(22, FontWeight::Bold), valueColor)),
      sub_(label("sub", Theme::font(10), colors::kTertiaryLabel)) {
  setFlipped(true);
  caption_->setText(std::move(caption));
  value_->setText("0");
  for (const auto& l : {caption_, value_, sub_}) addSubview(l);
}

void OverviewCard::configure(const std::string& value, const std::string& note) {
  value_->setText(value);
  // The other overload leaves an attributed text on this label, so it is taken off before the
  // plain note goes in.
  sub_->setAttributedText(std::nullopt);
  sub_->setText(note);
  setNeedsLayout();
}

void OverviewCard::configure(const std::string& value, const DeltaLine& delta) {
  value_->setText(value);
  sub_->setAttributedText(deltaText(delta, ctx_.settings()));
  setNeedsLayout();
}

void OverviewCard::layout() {
  GlassCard::layout();
  const double w = bounds().size.width;
  double y = kTop;
  for (const auto& l : {caption_, value_, sub_}) {
    const Size s = l->intrinsicContentSize();
    // The caption may run to the right edge, the other two stop 8 points short: in a card 100 wide
    // they get 88 and 80. A card narrower than its insets leaves no room rather than a negative
    // width.
    const double room = std::max(0.0, w - kInsetX - (l == caption_ ? 0 : kTrailing));
    l->setFrame(Rect::make(kInsetX, y, std::min(std::max(0.0, s.width), room), std::max(0.0, s.height)));
    y += std::max(0.0, s.height) + kSpacing;
  }
}

double OverviewCard::fittingHeight() const {
  // The loop adds a gap after every line, including the last, so one gap is taken off up front.
  // Lines of 14, 27 and 12 give 18 + 16 + 29 + 14 = 77, which is 10 above, 10 below and two gaps.
  double h = 2 * kTop - kSpacing;
  for (const auto& l : {caption_, value_, sub_}) h += std::max(0.0, l->intrinsicContentSize().height) + kSpacing;
  return h;
}

AttributedString OverviewCard::deltaText(const DeltaLine& delta, const AppSettings& s) {
  const TextStyle note = TextStyle::dynamic(Theme::font(10), colors::kTertiaryLabel);
  // No change means there was nothing to compare with, which differs from a change of 0 below.
  if (!delta.change) return AttributedString(L(s, "累计", "Total"), note);
  const std::int64_t d = *delta.change;
  const FontDescriptor bold = Theme::rounded(10.5, FontWeight::Bold);
  AttributedString text;
  if (d >= 1) {
    text.append("+" + std::to_string(d), TextStyle::dynamic(bold, Status::accent(SessionStatus::done, s)));
  } else if (d < 0) {
    // A negative number brings its own minus sign; only the rise needs its sign added.
    text.append(std::to_string(d), TextStyle::dynamic(bold, Status::accent(SessionStatus::needs, s)));
  } else {
    text.append("±0", TextStyle::dynamic(bold, colors::kSecondaryLabel));
  }
  text.append(" " + delta.caption, note);
  return text;
}

}  // namespace gp
