#include "app/widgets/PctCapsule.h"

#include <algorithm>

#include "app/settings/Status.h"

namespace gp {

void PctCapsule::configure(int pct) {
  known_ = pct >= 0;
  pct_ = std::clamp(pct, 0, 100);
  show(known_ ? std::to_string(pct_) + "%" : std::string(), Status::usageTint(pct_, settings_));
}

}  // namespace gp
