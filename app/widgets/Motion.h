#pragma once
// The common start time of every looping animation of the widget kit: equal
// loops on different views (all "working" dots of a list, all agent badges)
// stay in phase however late each view was built. Taken from the media clock
// at the first read and never changed afterwards.
#include <optional>

#include "platform/foundation/Clock.h"

namespace gp {

class Motion {
 public:
  explicit Motion(const MediaClock& clock) : clock_(clock) {}
  Motion(const Motion&) = delete;
  Motion& operator=(const Motion&) = delete;

  double epoch() const {
    if (!epoch_) epoch_ = clock_.now();
    return *epoch_;
  }

 private:
  const MediaClock& clock_;
  mutable std::optional<double> epoch_;
};

}  // namespace gp
