#pragma once
// The geometry of one slice of a grouped card. A group (a header band, its
// session rows and the agent rows under a session) is drawn as a stack of
// slices that read as one card: each slice rounds the corners of its place
// in the group, draws the sides of the outline that belong to it, a divider
// where it meets its neighbour, and the share of the shadow that does not
// spill over the neighbours. A hovered slice is lifted alone (card lift) or
// with its whole group (group lift): scaled up a little about a centre.
//
// Geometry is in the slice's own bounds, origin at the bottom-left, y up.
#include <optional>

#include "app/settings/Shadow.h"
#include "platform/graphics/AffineTransform.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/Path.h"

namespace gp {

enum class SliceRole { solo, top, middle, bottom };
enum class HoverLift { none, card, group };

struct SliceState {
  SliceRole role = SliceRole::solo;
  bool isBand = false;      // a group header's band
  bool topDivider = false;  // a separator along the top edge
  bool nested = false;      // part of the agent segment under a session
  bool seamTop = false;     // the separator is the seam where that segment begins
  HoverLift lift = HoverLift::none;
  std::optional<Point> groupCenter;  // a group lift's centre, in the slice's coordinates
  std::optional<SliceRole> groupRole;

  // The group role during a group lift when one is given, else the role.
  SliceRole effectiveRole() const;
  bool castsDrop() const;
  bool castsGlow() const;
};

namespace SliceGeometry {

inline constexpr double kCardLiftScale = 1.018;
inline constexpr double kGroupLiftScale = 1.012;

// The corners a role rounds: all for solo, the two upper ones for top, none
// for middle, the two lower ones for bottom.
CornerMask roundedCorners(SliceRole role);

// Identity without a lift (and for a group lift without a centre).
AffineTransform liftTransform(const SliceState& s, Size size);

// The hairline outline on half-point coordinates; empty for a slice of 1
// point or less in either direction.
Path slicePath(const SliceState& s, Size size, double radius, bool shadowTheme);
Path dividerPath(const SliceState& s, Size size);

// The shape that casts `lobe` in a shadow theme: cut so the lobe does not
// spill over the neighbouring slices; none when nothing is left.
std::optional<Path> clayShadowPath(const SliceState& s, Size size, double radius,
                                   const ShadowLobe& lobe);

// The lifted slice's own shadow in a hairline theme.
struct HairlineLift {
  Size offset;
  double blur = 0;
  double reach = 0;  // the vertical size of the offset, used to cut the path
};
std::optional<HairlineLift> hairlineLift(const SliceState& s);
std::optional<Path> liftShadowPath(const SliceState& s, Size size, double radius);
// The opacity of that shadow: only dark appearances show one.
double hairlineLiftOpacity(const SliceState& s, bool dark);

}  // namespace SliceGeometry
}  // namespace gp
