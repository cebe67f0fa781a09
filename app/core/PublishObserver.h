#pragma once
// A step of the publish that only reads: it gets the rows every refresh
// publishes (acknowledgements applied, "checking" not) and reacts in its own
// way. The focus ring, the shell's status capsule, the change log and the
// attention logic are publish observers, each a named step of
// PublishPipeline::Steps; each keeps the order of its own steps inside
// published(). Main thread only.
#include <vector>

#include "app/core/model/SessionRow.h"

namespace gp {

class PublishObserver {
 public:
  virtual ~PublishObserver() = default;
  virtual void published(const std::vector<SessionRow>& rows) = 0;
};

}  // namespace gp
