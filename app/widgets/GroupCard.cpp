#include "app/widgets/GroupCard.h"

#include "app/settings/Theme.h"

namespace gp {

GroupCard::GroupCard(WidgetContext& ctx, std::optional<double> radius)
    : ctx_(ctx), layers_(layer(), radius.value_or(Theme::group(ctx.settings()))) {
  setNeedsLayout();
  apply(false);
}

void GroupCard::configure(SliceRole role, bool isHeaderBand, bool topDivider, bool nested,
                          bool seamTop) {
  SliceState& s = layers_.state;
  s.role = role;
  s.isBand = isHeaderBand;
  s.topDivider = topDivider;
  s.nested = nested;
  s.seamTop = seamTop;
  setNeedsLayout();
  apply(false);
}

void GroupCard::setAccent(const std::string& status) {
  status_ = status;
  apply(false);
}

void GroupCard::setHover(HoverLift lift, std::optional<Point> groupCenter,
                         std::optional<SliceRole> groupRole, bool animated) {
  SliceState& s = layers_.state;
  bool changed = false;
  if (lift == HoverLift::group) {
    changed = groupCenter != s.groupCenter || groupRole != s.groupRole;
    s.groupCenter = groupCenter;
    s.groupRole = groupRole;
  }
  if (lift == s.lift && !changed) return;
  s.lift = lift;
  apply(animated);
}

void GroupCard::apply(bool animated) {
  const GroupCardLook look =
      GroupCardLook::make(layers_.state, status_, ctx_.settings(), effectiveAppearance());
  ++applies_;
  if (animated) {
    LayerWriter writer(ctx_.transactions(), kHoverDuration);
    layers_.apply(bounds().size, look, writer);
  } else {
    LayerWriter writer;
    layers_.apply(bounds().size, look, writer);
  }
}

void GroupCard::layout() {
  View::layout();
  layers_.layout(bounds().size);
}

void GroupCard::viewDidChangeEffectiveAppearance() {
  View::viewDidChangeEffectiveAppearance();
  apply(false);
}

}  // namespace gp
