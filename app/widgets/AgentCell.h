#pragma once
// The row of one background agent under its session: a slice of the
// session's grouped card with a timeline on the left, the agent's name, a
// coloured tag with its type, its usage columns, its current step and a
// status capsule. Recycled by the session list: configure() sets every
// element and clears any lift left from the cell's last use. The whole row
// is one target: clicks on its parts reach the cell.
//
// The cell is flipped: its parts are placed from the top down, over the
// card slice, in the cell's own coordinates.
#include <memory>
#include <optional>
#include <string>

#include "app/core/model/AgentInfo.h"
#include "app/widgets/AgentAxisView.h"
#include "app/widgets/AgentTag.h"
#include "app/widgets/CapsuleLabel.h"
#include "app/widgets/GroupCard.h"
#include "app/widgets/Hoverable.h"
#include "app/widgets/UsageMetricsView.h"
#include "app/widgets/WidgetContext.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace gp {

class AgentCell : public View, public Hoverable {
 public:
  // From the card's leading edge.
  static constexpr double kAxisX = 31;
  static constexpr double kAxisWidth = 14;
  static constexpr double kTextX = 55;
  static constexpr double kGap = 8;

  AgentCell(WidgetContext& ctx, std::string id);

  void configure(const AgentInfo& agent, SessionStatus parentStatus, const std::string& parentModel,
                 bool isFirstNode, bool isLastNode, bool isLastRow);
  void setHovered(HoverLift lift, std::optional<Point> groupCenter, std::optional<SliceRole> groupRole,
                  bool animated) override;

  void layout() override;
  View* hitTest(Point pointInSuperview) override;
  bool acceptsFirstMouse(const Event&) const override { return true; }

 private:
  WidgetContext& ctx_;
  std::shared_ptr<GroupCard> card_;
  std::shared_ptr<AgentAxisView> axis_;
  std::shared_ptr<Label> nameLabel_;
  std::shared_ptr<AgentTag> chip_;
  std::shared_ptr<UsageMetricsView> usage_;
  std::shared_ptr<Label> stepLabel_;
  std::shared_ptr<CapsuleLabel> pill_;
};

}  // namespace gp
