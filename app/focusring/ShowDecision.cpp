/*
 * Gates the ring and the caption separately, so a caption can be wanted while the status's ring
 * style is off, and the reverse.
 */
#include "app/focusring/ShowDecision.h"

#include "app/settings/AppSettings.h"

namespace gp {

RingWants decideShow(const AppSettings& settings, SessionStatus status, bool ringEligible,
                     bool captionEligible, const RingCaption& caption) {
  RingWants wants;
  wants.ring = ringEligible && settings.ringStyle(status) != AppSettings::RingStyle::off;
  wants.caption = captionEligible && settings.captionEnabled() && caption.hasText();
  return wants;
}

}  // namespace gp
