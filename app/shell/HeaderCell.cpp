/*
 * Builds one header row from a card holding a badge, a name, a count pill and a chevron, and
 * refills it for whichever group it is given. configure() works out the badge and which parts are
 * hidden, then requests a layout; layout() reads those hidden flags and the parts' intrinsic sizes
 * to share out the width. The cell takes the hits for all its parts, so chevronHit() and
 * badgeHit() sort out afterwards where a window point landed.
 */
#include "app/shell/HeaderCell.h"

#include <algorithm>

#include "app/settings/Theme.h"
#include "app/widgets/ShadowsEscape.h"
#include "platform/ui/SystemColors.h"

namespace gp {

namespace {

// The first match wins: a status group takes its status badge before custom icons are looked up,
// then comes the icon stored under the group's value, and last the badge of the source.
BadgeMode badgeFor(const HeaderKind& kind, HeaderSource source, const AppSettings& settings) {
  using K = BadgeMode::Kind;
  if (kind.kind == HeaderKind::Kind::status) return BadgeMode::forStatus(kind.status);
  if (std::optional<CustomIcon> icon = settings.customIcon(kind.value)) return BadgeMode::forIcon(*icon);
  switch (source) {
    case HeaderSource::vscode: return BadgeMode::of(K::vscode);
    case HeaderSource::cursor: return BadgeMode::of(K::cursor);
    case HeaderSource::windsurf: return BadgeMode::of(K::windsurf);
    case HeaderSource::terminal: return BadgeMode::of(K::terminal);
    case HeaderSource::desktop: return BadgeMode::of(K::desktop);
  }
  // Reached only by a value outside the enumerators; it keeps every path returning a badge.
  return BadgeMode::of(K::vscode);
}

}  // namespace

HeaderCell::HeaderCell(WidgetContext& ctx, std::string id)
    : ctx_(ctx), card_(std::make_shared<GroupCard>(ctx, Theme::group(ctx.settings()))),
      badge_(std::make_shared<LogoBadge>(ctx)), disc_(std::make_shared<DiscButton>(ctx)),
      folderLabel_(std::make_shared<Label>()), countPill_(std::make_shared<CountPill>(ctx)) {
  setIdentifier(std::move(id));
  setFlipped(true);
  letShadowsEscape(*this);
  addSubview(card_);
  for (const auto& v : std::initializer_list<std::shared_ptr<View>>{badge_, disc_, folderLabel_, countPill_})
    card_->addSubview(v);
  card_->layer()->name = "card";
  badge_->layer()->name = "badge";
  disc_->layer()->name = "chevron";
  folderLabel_->layer()->name = "folder";
  countPill_->layer()->name = "counts";
  folderLabel_->setFont(Theme::rounded(14.5, Theme::groupTitleWeight(ctx.settings())));
  folderLabel_->setTextColor(colors::kLabel);
  folderLabel_->setTruncation(TruncationMode::Tail);
  folderLabel_->setMaximumNumberOfLines(1);
  card_->setHover(HoverLift::none, std::nullopt, std::nullopt, false);
}

void HeaderCell::configure(const std::string& folder, const StatusCounts& counts, bool collapsed,
                           const HeaderKind& kind, HeaderSource source, bool pinned) {
  const AppSettings& s = ctx_.settings();
  folderLabel_->setText(pinned ? "📌 " + folder : folder);
  // A single entry with a count of zero means a group without sessions: there is nothing to fold
  // or count, so chevron and pill both hide. Empty counts are a different case that hides the pill
  // but keeps the chevron.
  const bool noSessions = counts.size() == 1 && counts.front().second == 0;
  disc_->setHidden(noSessions);
  for (View* v : {static_cast<View*>(folderLabel_.get()), static_cast<View*>(badge_.get()),
                  static_cast<View*>(countPill_.get())})
    v->setAlpha(1.0);  // a fade-out before a hide may have left them clear
  disc_->configure(collapsed);
  card_->configure(collapsed ? SliceRole::solo : SliceRole::top, true, false, false, false);
  // The accent follows the first entry, so the order of the counts matters; the check keeps
  // front() off an empty list.
  card_->setAccent(counts.empty() ? SessionStatus::idle : counts.front().first);
  badge_->configure(badgeFor(kind, source, s));
  countPill_->configure(std::nullopt, counts);
  countPill_->setHidden(counts.empty() || noSessions);
  card_->setHover(HoverLift::none, std::nullopt, std::nullopt, false);
  setNeedsLayout();
}

void HeaderCell::setHovered(HoverLift lift, std::optional<Point> groupCenter, std::optional<SliceRole> groupRole,
                            bool animated) {
  card_->setHoverFrom(*this, lift, groupCenter, groupRole, animated);
}

bool HeaderCell::chevronHit(Point inWindow) const {
  if (disc_->isHiddenOrHasHiddenAncestor()) return false;
  // Negative insets grow the bounds: a 20 by 20 disc answers to an area of 32 by 36.
  return disc_->bounds().insetBy(-6, -8).contains(disc_->convertPointFrom(inWindow, nullptr));
}

bool HeaderCell::badgeHit(Point inWindow) const {
  return badge_->bounds().insetBy(-5, -5).contains(badge_->convertPointFrom(inWindow, nullptr));
}

void HeaderCell::layout() {
  View::layout();
  const Size size = bounds().size;
  const double inset = Theme::cardCellInset;
  const Rect card = Rect::make(inset, kTopInset, std::max(0.0, size.width - 2 * inset),
                               std::max(0.0, size.height - kTopInset));
  card_->setFrame(card);
  // The card is not flipped; its parts are placed in its own coordinates.
  const double w = card.size.width, mid = card.size.height / 2;
  auto centred = [mid](View& v, double x, Size s) { v.setFrame(Rect::make(x, mid - s.height / 2, s.width, s.height)); };

  const Size badge = badge_->intrinsicContentSize();
  centred(*badge_, kBadgeX, badge);
  const Size disc = disc_->intrinsicContentSize();
  // The trailing parts are placed from the right edge inwards, and the name gets what is left.
  // With a card 400 wide, a disc of 20 and a pill of 40, discX is 370 and pillX is 321.
  const double discX = w - kChevronTrail - disc.width;
  centred(*disc_, discX, disc);
  const Size pill = countPill_->intrinsicContentSize();
  const double pillX = discX - kPillGap - pill.width;
  centred(*countPill_, pillX, pill);

  const double nameX = kBadgeX + badge.width + kLabelGap;
  // A hidden pill gives its room to the name: with the numbers above the limit is 313 beside a
  // pill and 353 without one.
  const double limit = (countPill_->isHidden() ? discX - kPillGap : pillX) - kNameGap;
  const Size name = folderLabel_->intrinsicContentSize();
  // The inner max keeps the upper bound from going below zero on a narrow card, as std::clamp
  // needs bounds in order.
  centred(*folderLabel_, nameX, {std::clamp(name.width, 0.0, std::max(0.0, limit - nameX)), name.height});
}

// The base class decides whether the point hits at all; a hit on any subview is then reported as
// the cell.
View* HeaderCell::hitTest(Point pointInSuperview) { return View::hitTest(pointInSuperview) ? this : nullptr; }

}  // namespace gp
