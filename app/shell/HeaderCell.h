#pragma once
// The card that opens a group of the session list: the group's badge, its
// folder (or status) name, the per-status counts and a round chevron that
// folds the group. Expanded, it is the top slice of the group's card and the
// session rows below continue it; folded, it is a card of its own. The
// badge is the group's drag handle and the anchor of its icon menu.
//
// The whole cell is one target: clicks reach the table, which asks
// chevronHit and badgeHit where they landed. Reused by the list for any
// header; configure() sets everything and drops a lift left from the last
// use. Flipped: parts are placed from the top down.
#include <memory>
#include <optional>
#include <string>

#include "app/core/HeaderSource.h"
#include "app/core/model/DisplayItem.h"
#include "app/shell/HandleProviding.h"
#include "app/widgets/LogoBadge.h"
#include "app/widgets/CountPill.h"
#include "app/widgets/DiscButton.h"
#include "app/widgets/GroupCard.h"
#include "app/widgets/Hoverable.h"
#include "app/widgets/WidgetContext.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace gp {

class HeaderCell : public View, public Hoverable, public HandleProviding {
 public:
  static constexpr double kTopInset = 8;
  static constexpr double kBadgeX = 11;    // from the card's leading edge
  static constexpr double kLabelGap = 10;  // badge to folder name
  static constexpr double kChevronTrail = 10;
  static constexpr double kPillGap = 9;    // count pill to chevron
  static constexpr double kNameGap = 8;    // folder name to count pill

  HeaderCell(WidgetContext& ctx, std::string id);

  void configure(const std::string& folder, const StatusCounts& counts, bool collapsed, const HeaderKind& kind,
                 HeaderSource source, bool pinned = false);
  void setHovered(HoverLift lift, std::optional<Point> groupCenter, std::optional<SliceRole> groupRole,
                  bool animated) override;

  // Window points: the chevron grown by 6 to the sides and 8 up and down
  // (never while it is hidden); the badge grown by 5 all round.
  bool chevronHit(Point inWindow) const;
  bool badgeHit(Point inWindow) const;
  // The badge: where the icon menu's picker opens.
  View& iconAnchor() { return *badge_; }
  View& dragHandle() override { return *badge_; }

  void layout() override;
  View* hitTest(Point pointInSuperview) override;
  bool acceptsFirstMouse(const Event&) const override { return true; }

 private:
  WidgetContext& ctx_;
  std::shared_ptr<GroupCard> card_;
  std::shared_ptr<LogoBadge> badge_;
  std::shared_ptr<DiscButton> disc_;
  std::shared_ptr<Label> folderLabel_;
  std::shared_ptr<CountPill> countPill_;
};

}  // namespace gp
