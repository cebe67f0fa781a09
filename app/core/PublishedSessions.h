#pragma once
// What the higher floors read of the sessions between publishes: the rows
// of the last publish, those rows as the lists show them, and the usage
// snapshot. The app controller implements it. Main thread only.
#include <optional>
#include <vector>

#include "app/core/model/SessionRow.h"
#include "app/core/model/UsageSnapshot.h"

namespace gp {

class PublishedSessions {
 public:
  virtual ~PublishedSessions() = default;
  // The rows of the last publish: acknowledged rows read "seen", ordered by
  // cwd, then seq.
  virtual const std::vector<SessionRow>& rows() const = 0;
  // rows() with the list overlays laid over ("checking").
  virtual std::vector<SessionRow> displayRows() const = 0;
  // The quota snapshot last loaded; none when there is no usable file.
  virtual const std::optional<UsageSnapshot>& usage() const = 0;
};

}  // namespace gp
