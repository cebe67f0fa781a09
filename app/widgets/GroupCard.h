#pragma once
// One slice of a grouped card: the session lists draw a group (its header
// band, session rows and agent rows) as a stack of rows, each drawing one
// slice so that the stack reads as one card. Reconfigured by its row on
// every render and re-hovered by the list; the changes show at the next
// display. Lifting and dropping are the only animated changes (0.16 s).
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
  void setAccent(SessionStatus status);
  // Does nothing unless the lift, or for a group lift its centre or role, changes.
  void setHover(HoverLift lift, std::optional<Point> groupCenter, std::optional<SliceRole> groupRole,
                bool animated = true);
  // The same with the centre given in `cell`'s coordinates (a row cell
  // passing on the lift the list gave it).
  void setHoverFrom(const View& cell, HoverLift lift, std::optional<Point> groupCenter,
                    std::optional<SliceRole> groupRole, bool animated);

  void updateLayer() override;

 private:
  WidgetContext& ctx_;
  GroupCardLayers layers_;
  SliceState state_;
  SessionStatus status_ = SessionStatus::idle;
  bool animateNext_ = false;  // the next display animates (a hover change asked for it)
};

}  // namespace gp
