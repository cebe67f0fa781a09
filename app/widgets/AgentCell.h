#pragma once
// The row of one background agent under its session: a slice of the
// session's grouped card with a timeline on the left, the agent's name, a
// coloured tag with its type, its usage columns, its current step and a
// status capsule. Recycled by the session list: configure() sets every
// element and clears any lift left from the cell's last use. The whole row
// is one target: clicks on its parts reach the cell.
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
  static constexpr double kAxisX = 31;
  static constexpr double kAxisWidth = 14;
  static constexpr double kTextX = 55;
  static constexpr double kGap = 8;

  AgentCell(WidgetContext& ctx, std::string id);

  void configure(const AgentInfo& agent, const std::string& parentStatus, const std::string& parentModel,
                 bool isFirstNode, bool isLastNode, bool isLastRow);
  void setHovered(HoverLift lift, std::optional<Point> groupCenter, std::optional<SliceRole> groupRole,
                  bool animated) override;

  const GroupCard& card() const { return *card_; }
  const AgentAxisView& axis() const { return *axis_; }
  const Label& nameLabel() const { return *nameLabel_; }
  const AgentTag& chip() const { return *chip_; }
  const UsageMetricsView& usage() const { return *usage_; }
  const Label& stepLabel() const { return *stepLabel_; }
  const CapsuleLabel& pill() const { return *pill_; }
  bool chipCollapsed() const { return chipCollapsed_; }
  bool pillCollapsed() const { return pillCollapsed_; }

  void layout() override;
  View* hitTest(Point pointInSuperview) override;
  void viewDidChangeEffectiveAppearance() override;
  bool acceptsFirstMouse(const Event&) const override { return true; }

 private:
  void dropLift();
  // The usage text carries colours resolved for one appearance.
  void configureUsage();

  WidgetContext& ctx_;
  std::shared_ptr<GroupCard> card_;
  std::shared_ptr<AgentAxisView> axis_;
  std::shared_ptr<Label> nameLabel_;
  std::shared_ptr<AgentTag> chip_;
  std::shared_ptr<UsageMetricsView> usage_;
  std::shared_ptr<Label> stepLabel_;
  std::shared_ptr<CapsuleLabel> pill_;
  bool chipCollapsed_ = false;
  bool pillCollapsed_ = false;
  AgentInfo agent_;
  std::string parentModel_;
};

}  // namespace gp
