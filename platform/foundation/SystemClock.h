#pragma once
// The real clocks: CLOCK_REALTIME for the wall, CLOCK_MONOTONIC for media.
#include "platform/foundation/Clock.h"

namespace gp {

class SystemClock final : public DualClock {
 public:
  double wallNow() const override;
  double mediaNow() const override;
};

}  // namespace gp
