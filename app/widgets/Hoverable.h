#pragma once
// What the session list asks of a row cell it lifts on hover: a card lift
// for the hovered row alone, or a group lift with the centre of the hovered
// group (in the cell's coordinates) and the row's place in that group; rows
// that stop being lifted get `none`. Cells that do not adopt it are skipped.
#include <optional>

#include "app/widgets/SliceGeometry.h"
#include "platform/graphics/Geometry.h"

namespace gp {

class Hoverable {
 public:
  virtual ~Hoverable() = default;
  virtual void setHovered(HoverLift lift, std::optional<Point> groupCenter,
                          std::optional<SliceRole> groupRole, bool animated) = 0;
};

}  // namespace gp
