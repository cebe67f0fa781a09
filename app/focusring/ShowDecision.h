#pragma once
// What a one-shot ring would show, decided alike by every arming: the
// animated ring when the arming allows it and the status's ring style is not
// off; the caption when the arming allows it, captions are on and there is a
// project or task text to show. Wanting neither changes nothing: the ring
// already shown stays. Main thread (reads the settings).
#include <string_view>

#include "app/focusring/RingCaption.h"
#include "app/settings/SessionStatus.h"

namespace gp {

class AppSettings;

struct RingWants {
  bool ring = false;
  bool caption = false;

  bool any() const { return ring || caption; }
  bool operator==(const RingWants&) const = default;
};

RingWants decideShow(const AppSettings& settings, SessionStatus status, bool ringEligible,
                     bool captionEligible, const RingCaption& caption);

}  // namespace gp
