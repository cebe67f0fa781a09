#pragma once
// A session's caption on its ring: the project's name, the task's title and
// the tile beside them. It travels whole from the arming (a jump, a flash, a
// status change) through the wait and the presentation to the drawn pill, so
// no step can drop or mix up one of its parts.
#include <optional>
#include <string>

#include "app/core/model/BadgeMode.h"

namespace gp {

class AppSettings;
struct SessionRow;

struct RingCaption {
  std::string project;
  std::string task;
  std::optional<BadgeMode> icon;

  bool operator==(const RingCaption&) const = default;
  // A caption with neither text shows nothing, whatever its tile.
  bool hasText() const { return !project.empty() || !task.empty(); }

  // The row's folder, task title and tile, as the lists show them.
  static RingCaption of(const SessionRow& row, const AppSettings& settings);
};

}  // namespace gp
