/*
 * Sets a dot, a name and an optional rank as one centred line and reports the width that line
 * needs. The rank label's hidden flag is the one record of whether the rank counts: measuring and
 * layout both read it through showsRank(). Changing it asks for a new layout but leaves the chip's
 * frame to its owner.
 */
#include "app/settingswindow/PriorityChip.h"

#include "app/settings/Localization.h"
#include "app/settings/Theme.h"
#include "platform/ui/SystemColors.h"

namespace gp {
namespace {

constexpr double kDot = 11;
constexpr double kAfterDot = 8;
constexpr double kSpacing = 7;
constexpr double kSideInset = 8;

// Statuses without a name of their own here show statusWord(), which does not depend on the
// language.
std::string chipText(SessionStatus status, const AppSettings& s) {
  switch (status) {
    case SessionStatus::needs: return L(s, "确认", "Needs");
    case SessionStatus::paused: return L(s, "暂停", "Paused");
    case SessionStatus::done: return L(s, "完成", "Done");
    default: return std::string(statusWord(status));
  }
}

}  // namespace

PriorityChip::PriorityChip(WidgetContext& ctx, SessionStatus status)
    : ctx_(ctx), status_(status), dot_(std::make_shared<StatusDot>(ctx, kDot, false)),
      name_(std::make_shared<Label>(chipText(status, ctx.settings()))), rank_(std::make_shared<Label>("#1")) {
  layer()->name = "priorityChip";
  layer()->cornerRadius = 9;
  layer()->borderWidth = 1;
  setIdentifier("priority." + std::string(statusWord(status)));
  setFlipped(true);
  dot_->apply(status);
  name_->setFont(Theme::rounded(13, FontWeight::Semibold));
  name_->setTextColor(colors::kLabel);
  rank_->setFont(Theme::font(10, FontWeight::Bold));
  rank_->setTextColor(colors::kTertiaryLabel);
  addSubview(dot_);
  addSubview(name_);
  addSubview(rank_);
  // The first frame has room for the rank, measured with the label's initial "#1".
  setFrameSize(intrinsicContentSize());
}

// A name 40 wide and a rank 14 wide give 11 + 8 + 40 + 7 + 14 = 80, and 96 with both insets.
double PriorityChip::widthWithRank() const {
  const double w = kDot + kAfterDot + name_->intrinsicContentSize().width + kSpacing + rank_->intrinsicContentSize().width;
  return w + 2 * kSideInset;
}

Size PriorityChip::intrinsicContentSize() const {
  if (showsRank()) return {widthWithRank(), kHeight};
  return {kDot + kAfterDot + name_->intrinsicContentSize().width + 2 * kSideInset, kHeight};
}

void PriorityChip::setShowsRank(bool shows) {
  if (shows == showsRank()) return;
  rank_->setHidden(!shows);
  invalidateIntrinsicContentSize();
  setNeedsLayout();
}

void PriorityChip::layout() {
  View::layout();
  const Size size = bounds().size;
  const Size n = name_->intrinsicContentSize();
  const Size r = showsRank() ? rank_->intrinsicContentSize() : Size{};
  // The content is centred as one line.
  const double content = kDot + kAfterDot + n.width + (showsRank() ? kSpacing + r.width : 0);
  // Content 80 wide starts at 20 in a chip of 120. In a chip too narrow to centre it, the content
  // starts at the inset and runs over on the right.
  double x = std::max(kSideInset, (size.width - content) / 2);
  dot_->setFrame(Rect::make(x, (size.height - kDot) / 2, kDot, kDot));
  x += kDot + kAfterDot;
  name_->setFrame(Rect::make(x, (size.height - n.height) / 2, n.width, n.height));
  x += n.width + kSpacing;
  rank_->setFrame(Rect::make(x, (size.height - r.height) / 2, r.width, r.height));
}

void PriorityChip::updateLayer() {
  // Resolved at each display, so a redraw picks up the current theme.
  layer()->backgroundColor = resolve(Theme::cardFill(ctx_.settings()));
  layer()->borderColor = resolve(Theme::hairline(ctx_.settings()));
}

}  // namespace gp
