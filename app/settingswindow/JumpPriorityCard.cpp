/*
 * Frames the draggable track with a title, a hint, a footer and a reset button, and carries its
 * order to the settings. The order flows one way after construction: the track edits its own
 * draft, and the card stores that draft when a drag ends or reset is pressed. A change made to the
 * stored order elsewhere does not reach the track. The texts are fixed at construction as well, so
 * the height depends on the width alone.
 */
#include "app/settingswindow/JumpPriorityCard.h"

#include <algorithm>

#include "app/settings/Localization.h"
#include "app/settings/Theme.h"
#include "platform/ui/SystemColors.h"

namespace gp {

JumpPriorityCard::JumpPriorityCard(WidgetContext& ctx)
    : ctx_(ctx), card_(std::make_shared<GlassCard>(ctx, Theme::card(ctx.settings()), false)),
      reset_(std::make_shared<Button>()),
      track_(std::make_shared<JumpPriorityTrack>(ctx, ctx.settings().jumpPriority())) {
  AppSettings& s = ctx.settings();
  layer()->name = "jumpPriorityCard";
  setIdentifier("jumpPriority");
  setFlipped(true);
  title_ = std::make_shared<Label>(L(s, "跳转优先级", "Jump Priority"));
  title_->setFont(Theme::rounded(14, FontWeight::Semibold));
  title_->setTextColor(colors::kLabel);
  hint_ = std::make_shared<WrappingLabel>(L(s, "按跳转快捷键时优先跳到哪种状态的会话；越靠左越先跳",
                                            "Which sessions the jump hotkey goes to first — leftmost goes first"));
  hint_->setFont(Theme::font(11.5));
  hint_->setTextColor(colors::kSecondaryLabel);
  footer_ = std::make_shared<Label>(L(s, "拖放排序 · drag & drop to reorder", "drag & drop to reorder"));
  footer_->setFont(Theme::font(11));
  footer_->setTextColor(colors::kTertiaryLabel);
  footer_->setAlignment(TextAlignment::Center);
  reset_->setBordered(false);
  reset_->setImagePosition(ImagePosition::NoImage);
  reset_->setIdentifier("resetPriority");
  reset_->setAttributedTitle(AttributedString(
      L(s, "恢复默认", "Reset"), TextStyle::dynamic(Theme::font(12.5, FontWeight::Semibold), colors::kSecondaryLabel)));
  reset_->setAction([this](Control&) { resetTapped(); });  // the button lives inside the card
  // The track is captured as a raw pointer: it owns this callback, and a shared pointer to itself
  // in there would keep it alive for good.
  track_->onChange = [&s, track = track_.get()] { s.setJumpPriority(track->draft()); };
  for (const auto& v : std::vector<std::shared_ptr<View>>{card_, title_, reset_, hint_, track_, footer_}) addSubview(v);
}

// setDraft only moves the chips and does not call onChange, so the new order has to be stored here
// explicitly.
void JumpPriorityCard::resetTapped() {
  track_->setDraft(AppSettings::jumpStatuses());
  ctx_.settings().setJumpPriority(track_->draft());
}

// Must add up the same gaps as layout, or the footer would miss the card's bottom margin. Gaps and
// track come to 10 + 2 + 12 + 56 + 9 + 12 = 101, plus the heights of title, hint and footer.
double JumpPriorityCard::heightForWidth(double width) const {
  const double hint = hint_->heightForWidth(std::max(0.0, width - 2 * Theme::inset));
  return 10 + title_->intrinsicContentSize().height + 2 + hint + 12 + kTrackHeight + 9 +
         footer_->intrinsicContentSize().height + 12;
}

void JumpPriorityCard::layout() {
  View::layout();
  const double w = bounds().size.width;
  const double inner = std::max(0.0, w - 2 * Theme::inset);
  card_->setFrame(bounds());
  const Size t = title_->intrinsicContentSize();
  title_->setFrame(Rect::make(Theme::inset, 10, t.width, t.height));
  const Size r = reset_->intrinsicContentSize();
  // Centred on the title's middle line, so the title needs its frame first.
  reset_->setFrame(Rect::make(w - Theme::inset - r.width, title_->frame().midY() - r.height / 2, r.width, r.height));
  // The hint takes as many lines as the width demands, and everything below is placed from its
  // lower edge.
  hint_->setFrame(Rect::make(Theme::inset, title_->frame().maxY() + 2, inner, hint_->heightForWidth(inner)));
  track_->setFrame(Rect::make(Theme::inset, hint_->frame().maxY() + 12, inner, kTrackHeight));
  const Size f = footer_->intrinsicContentSize();
  footer_->setFrame(Rect::make(Theme::inset, track_->frame().maxY() + 9, inner, f.height));
}

}  // namespace gp
