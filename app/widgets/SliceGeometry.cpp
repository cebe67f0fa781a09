/*
 * Computes the outline, divider, shadow shapes and lift of one slice from its SliceState, without
 * keeping any state. A card lift makes outline and shadow those of a separate card, whatever the
 * role. In a group lift the shadow functions follow the effective role, while the outline and
 * divider stay with the slice's own role. Shadow paths come back already scaled by liftTransform;
 * outline and divider paths do not.
 */
#include "app/widgets/SliceGeometry.h"

#include <algorithm>

namespace gp {

SliceRole SliceState::effectiveRole() const {
  return lift == HoverLift::group && groupRole ? *groupRole : role;
}

// Of the stacked roles, only those that own the card's lower edge cast the drop; castsGlow mirrors
// this for the upper edge.
bool SliceState::castsDrop() const {
  if (lift == HoverLift::card) return true;
  SliceRole r = effectiveRole();
  return r == SliceRole::solo || r == SliceRole::bottom;
}

bool SliceState::castsGlow() const {
  if (lift == HoverLift::card) return true;
  SliceRole r = effectiveRole();
  return r == SliceRole::solo || r == SliceRole::top;
}

namespace SliceGeometry {

CornerMask roundedCorners(SliceRole role) {
  switch (role) {
    case SliceRole::solo: return kAllCorners;
    case SliceRole::top: return kCornerMinXMaxY | kCornerMaxXMaxY;
    case SliceRole::middle: return 0;
    case SliceRole::bottom: return kCornerMinXMinY | kCornerMaxXMinY;
  }
  return kAllCorners;
}

AffineTransform liftTransform(const SliceState& s, Size size) {
  switch (s.lift) {
    case HoverLift::none: return {};
    case HoverLift::card:
      return AffineTransform::scale(kCardLiftScale, kCardLiftScale,
                                    {size.width / 2, size.height / 2});
    // The slices of a group have to scale about one shared point, or they would drift apart;
    // without that point the slice stays unscaled.
    case HoverLift::group:
      if (!s.groupCenter) return {};
      return AffineTransform::scale(kGroupLiftScale, kGroupLiftScale, *s.groupCenter);
  }
  return {};
}

Path slicePath(const SliceState& s, Size size, double radius, bool shadowTheme) {
  const double w = size.width, h = size.height;
  // Half a point of inset keeps a 1-point stroke wholly inside the bounds; W and T are the right
  // and top coordinates of that outline.
  const double W = w - 0.5, T = h - 0.5;
  Path p;
  // Written as negated comparisons so that a NaN size also ends in an empty path.
  if (!(W > 0.5) || !(T > 0.5)) return p;
  // Caps the radius at half the inset outline so opposite corners cannot overlap: a slice 20
  // points high with radius 14 gets at most 9.5.
  const double m = std::max(0.0, std::min({radius, (w - 1) / 2, (h - 1) / 2}));
  const bool cardLift = s.lift == HoverLift::card;
  // With a shadow theme a lifted card is outlined only along its upper edge and the two upper
  // corners.
  if (cardLift && shadowTheme) {
    p.moveTo({0.5, T - m}).quadTo({0.5, T}, {0.5 + m, T}).lineTo({W - m, T}).quadTo({W, T}, {W, T - m});
    return p;
  }
  if (cardLift || s.role == SliceRole::solo) {
    return Path::roundedRect(Rect::make(0.5, 0.5, w - 1, h - 1), m);
  }
  switch (s.role) {
    case SliceRole::top:
      // The lower edge stays open, since the next slice continues the card there; bottom is the
      // mirror image, and middle draws only the two sides.
      p.moveTo({0.5, 0.5}).lineTo({0.5, T - m}).quadTo({0.5, T}, {0.5 + m, T}).lineTo({W - m, T});
      p.quadTo({W, T}, {W, T - m}).lineTo({W, 0.5});
      break;
    case SliceRole::middle:
      p.moveTo({0.5, 0.5}).lineTo({0.5, T});
      p.moveTo({W, 0.5}).lineTo({W, T});
      break;
    case SliceRole::bottom:
      p.moveTo({0.5, T}).lineTo({0.5, 0.5 + m}).quadTo({0.5, 0.5}, {0.5 + m, 0.5}).lineTo({W - m, 0.5});
      p.quadTo({W, 0.5}, {W, 0.5 + m}).lineTo({W, T});
      break;
    case SliceRole::solo:
      break;
  }
  return p;
}

Path dividerPath(const SliceState& s, Size size) {
  Path p;
  if (s.lift == HoverLift::card) return p;
  const double w = size.width, h = size.height;
  if (s.isBand) {
    // A band puts its line on its own lower edge, where the rows below begin; a band in another
    // role has no divider, even when topDivider is set.
    if (s.role == SliceRole::top) p.moveTo({0.5, 0.5}).lineTo({w - 0.5, 0.5});
    return p;
  }
  if (s.topDivider) p.moveTo({0.5, h - 0.5}).lineTo({w - 0.5, h - 0.5});
  return p;
}

std::optional<Path> clayShadowPath(const SliceState& s, Size size, double radius,
                                   const ShadowLobe& lobe) {
  const AffineTransform lift = liftTransform(s, size);
  if (s.lift == HoverLift::card) {
    return Path::roundedRect(Rect::ofSize(size), radius).transformed(lift);
  }
  double y = 0, h = size.height;
  const SliceRole r = s.effectiveRole();
  // A neighbour lies below, so the shape's lower edge rises by the downward spill plus one point:
  // with a spill of 10 and a height of 40, y becomes 11 and h 29.
  if (r == SliceRole::top || r == SliceRole::middle) {
    const double cut = lobe.spillDown() + 1;
    y += cut;
    h -= cut;
  }
  if (r == SliceRole::middle || r == SliceRole::bottom) h -= lobe.spillUp() + 1;
  if (!(size.width > 0) || !(h > 0)) return std::nullopt;
  // The cuts can leave a shape thinner than twice the radius, so the radius is limited again to
  // half the remaining height.
  return Path::roundedRect(Rect::make(0, y, size.width, h), std::min(h / 2, radius)).transformed(lift);
}

std::optional<HairlineLift> hairlineLift(const SliceState& s) {
  switch (s.lift) {
    case HoverLift::none: return std::nullopt;
    case HoverLift::card: return HairlineLift{{0, -6}, 22, 6};
    case HoverLift::group: break;
  }
  switch (s.effectiveRole()) {
    case SliceRole::solo: return HairlineLift{{0, -7}, 22, 7};
    case SliceRole::top: return HairlineLift{{0, 0}, 18, 0};
    case SliceRole::middle: return HairlineLift{{0, 0}, 12, 0};
    case SliceRole::bottom: return HairlineLift{{0, -7}, 22, 7};
  }
  return std::nullopt;
}

std::optional<Path> liftShadowPath(const SliceState& s, Size size, double radius) {
  if (s.lift == HoverLift::none) return std::nullopt;
  const AffineTransform lift = liftTransform(s, size);
  if (s.lift == HoverLift::card) {
    return Path::roundedRect(Rect::ofSize(size), radius).transformed(lift);
  }
  // The optional holds a value here: only a group lift gets this far, and every role has an entry.
  const HairlineLift hl = *hairlineLift(s);
  // `up` is how far the lower edge is raised and `down` how far the upper edge is lowered. The
  // shadow is offset downwards, so it reaches further below: for bottom, `down` is 22 - 7 + 3 =
  // 18.
  const double up = hl.blur + hl.reach + 3, down = hl.blur - hl.reach + 3;
  double y = 0, h = size.height;
  switch (s.effectiveRole()) {
    case SliceRole::solo: break;
    case SliceRole::top: y += up; h -= up; break;
    case SliceRole::middle: y += up; h -= up + down; break;
    case SliceRole::bottom: h -= down; break;
  }
  if (!(h > 0)) return std::nullopt;
  return Path::roundedRect(Rect::make(0, y, size.width, h), radius).transformed(lift);
}

double hairlineLiftOpacity(const SliceState& s, bool dark) {
  if (!dark) return 0;
  if (s.lift == HoverLift::card) return 0.45;
  if (s.lift == HoverLift::group && s.castsDrop()) return 0.38;
  return 0;
}

}  // namespace SliceGeometry
}  // namespace gp
