/*
 * Takes both text and tint from the clamped value: 130 shows as 100%, while -1 gives an empty
 * text.
 */
#include "app/widgets/PctCapsule.h"

#include <algorithm>

#include "app/settings/Status.h"

namespace gp {

void PctCapsule::configure(int pct) {
  const bool known = pct >= 0;
  const int shown = std::clamp(pct, 0, 100);
  showTinted(known ? std::to_string(shown) + "%" : std::string(), Status::usageTint(shown, settings_));
}

}  // namespace gp
