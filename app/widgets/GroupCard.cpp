/*
 * Gathers what a row and the list say about one slice into a state and a status, and draws nothing
 * until the next display. The setters only store and ask for that display, so several calls before
 * it end in one drawing. updateLayer then turns the stored values into a look and hands it to the
 * layers.
 */
#include "app/widgets/GroupCard.h"

#include "app/settings/Theme.h"

namespace gp {

GroupCard::GroupCard(WidgetContext& ctx, std::optional<double> radius)
    : ctx_(ctx), layers_(layer(), radius.value_or(Theme::group(ctx.settings()))) {}

void GroupCard::configure(SliceRole role, bool isHeaderBand, bool topDivider, bool nested, bool seamTop) {
  state_.role = role;
  state_.isBand = isHeaderBand;
  state_.topDivider = topDivider;
  state_.nested = nested;
  state_.seamTop = seamTop;
  setNeedsDisplay();
}

void GroupCard::setAccent(SessionStatus status) {
  status_ = status;
  setNeedsDisplay();
}

void GroupCard::setHover(HoverLift lift, std::optional<Point> groupCenter, std::optional<SliceRole> groupRole,
                         bool animated) {
  bool changed = false;
  // Centre and role are stored only for a group lift; dropping to another lift keeps the last
  // ones.
  if (lift == HoverLift::group) {
    changed = groupCenter != state_.groupCenter || groupRole != state_.groupRole;
    state_.groupCenter = groupCenter;
    state_.groupRole = groupRole;
  }
  if (lift == state_.lift && !changed) return;
  state_.lift = lift;
  animateNext_ = animated;
  setNeedsDisplay();
}

void GroupCard::setHoverFrom(const View& cell, HoverLift lift, std::optional<Point> groupCenter,
                             std::optional<SliceRole> groupRole, bool animated) {
  // The centre is converted first because setHover compares and stores it in this card's
  // coordinates.
  std::optional<Point> inCard;
  if (groupCenter) inCard = convertPointFrom(*groupCenter, &cell);
  setHover(lift, inCard, groupRole, animated);
}

void GroupCard::updateLayer() {
  const GroupCardLook look = GroupCardLook::make(state_, status_, ctx_.settings(), effectiveAppearance());
  if (animateNext_) {
    // Used up here, so a later display for a new status or configuration applies at once.
    animateNext_ = false;
    LayerWriter writer(ctx_.transactions(), kHoverDuration);
    layers_.apply(state_, bounds().size, look, writer);
  } else {
    LayerWriter writer;
    layers_.apply(state_, bounds().size, look, writer);
  }
}

}  // namespace gp
