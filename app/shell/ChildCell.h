#pragma once
// The card of one session in the session list: from left to right the
// accent rail (also the card's drag handle), the status dot, the title
// above the lower line (usage figures, the current step, the context
// percentage), a thin context bar along the bottom, and at the right end
// the status pill or the badge counting the session's background agents.
// Rows of a group are slices of one card under its header. Lifted alone or
// at the head of its agent cluster, the row is emphasised: its rail grows
// and an overflowing step scrolls.
//
// Reused by the list for any session: configure() sets every element and
// drops any lift, rail growth or scrolling left from the last use. The
// whole cell is one target: clicks reach the table, which asks
// agentBadgeHit where they landed. Flipped: parts are placed from the top
// down.
#include <memory>
#include <optional>

#include "app/core/model/SessionRow.h"
#include "app/shell/HandleProviding.h"
#include "app/shell/MarqueeLabel.h"
#include "app/shell/RailGrip.h"
#include "app/widgets/AgentBadge.h"
#include "app/widgets/CapsuleLabel.h"
#include "app/widgets/ContextBarView.h"
#include "app/widgets/GroupCard.h"
#include "app/widgets/Hoverable.h"
#include "app/widgets/StatusDot.h"
#include "app/widgets/SymbolView.h"
#include "app/widgets/UsageMetricsView.h"
#include "app/widgets/WidgetContext.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace gp {

class ChildCell : public View, public Hoverable, public HandleProviding {
 public:
  // Distances in the card, from its leading edge or its middle.
  static constexpr double kRailX = 9, kRailWidth = 14, kRailHeight = 26, kRailBar = 18;
  static constexpr double kDotGap = 8, kDotSize = 14, kTitleGap = 10;
  static constexpr double kTitleAbove = 3;       // title's bottom above the middle
  static constexpr double kIdleTitleAbove = 2.5; // idle title's centre above the middle
  static constexpr double kUsageBelow = 2;       // lower line's top below the middle
  static constexpr double kEndGap = 8;           // text to the right-end element
  static constexpr double kPctGap = 6;           // figures to the percentage
  static constexpr double kBarInset = 16, kBarBottom = 6, kBarHeight = 3;

  ChildCell(WidgetContext& ctx, std::string id);

  // `isFirst`/`isLast`: the card opens/closes its run of cards under the
  // header; `roundTop`: no header above, so a first card rounds its top.
  void configure(const SessionRow& row, bool isFirst, bool isLast, bool agentExpanded = false,
                 bool roundTop = false);
  void setHovered(HoverLift lift, std::optional<Point> groupCenter, std::optional<SliceRole> groupRole,
                  bool animated) override;
  // Window points: the badge grown by 6 to the sides and 8 up and down;
  // never while it is hidden.
  bool agentBadgeHit(Point inWindow) const;
  // The element a display setting affects, for the settings preview to flash.
  View* previewFlashTarget(AppSettings::DisplayKey key);
  View& dragHandle() override { return *rail_; }

  void layout() override;
  View* hitTest(Point pointInSuperview) override;
  bool acceptsFirstMouse(const Event&) const override { return true; }

 private:
  WidgetContext& ctx_;
  std::shared_ptr<GroupCard> card_;
  std::shared_ptr<RailGrip> rail_;
  std::shared_ptr<StatusDot> dot_;
  std::shared_ptr<Label> title_;
  std::shared_ptr<SymbolView> moon_;
  std::shared_ptr<UsageMetricsView> usage_;
  std::shared_ptr<MarqueeLabel> step_;
  std::shared_ptr<Label> pctText_;
  std::shared_ptr<ContextBarView> ctxBar_;
  std::shared_ptr<CapsuleLabel> pill_;
  std::shared_ptr<AgentBadge> agentBadge_;
  bool idleLayout_ = false;
  bool showStep_ = false;
};

}  // namespace gp
