#pragma once
// One slice of a grouped card: the session lists draw a group (its header
// band, session rows and agent rows) as a stack of rows, each drawing one
// slice so that the stack reads as one card. Reconfigured by its row on
// every render and re-hovered by the list; each change re-applies at once.
// Lifting and dropping are the only animated changes (0.16 s).
#include <optional>
#include <string>

#include "app/widgets/GroupCardLayers.h"
#include "app/widgets/WidgetContext.h"
#include "platform/ui/View.h"

namespace gp {

class GroupCard : public View {
 public:
  static constexpr double kHoverDuration = 0.16;

  // Without a radius, the theme's group radius.
  explicit GroupCard(WidgetContext& ctx, std::optional<double> radius = std::nullopt);

  void configure(SliceRole role, bool isHeaderBand, bool topDivider, bool nested, bool seamTop);
  void setAccent(const std::string& status);
  void setHover(HoverLift lift, std::optional<Point> groupCenter, std::optional<SliceRole> groupRole,
                bool animated = true);
  void apply(bool animated);

  const SliceState& state() const { return layers_.state; }
  const std::string& status() const { return status_; }
  const GroupCardLayers& layers() const { return layers_; }
  int applyCount() const { return applies_; }

  void layout() override;
  void viewDidChangeEffectiveAppearance() override;

 private:
  WidgetContext& ctx_;
  GroupCardLayers layers_;
  std::string status_ = "idle";
  int applies_ = 0;
};

}  // namespace gp
