#include "app/focusring/ShowDecision.h"

#include "app/settings/AppSettings.h"

namespace gp {

RingWants decideShow(const AppSettings& settings, SessionStatus status, bool ringEligible,
                     bool captionEligible, std::string_view project, std::string_view task) {
  RingWants wants;
  wants.ring = ringEligible && settings.ringStyle(status) != AppSettings::RingStyle::off;
  wants.caption = captionEligible && settings.captionEnabled() && (!project.empty() || !task.empty());
  return wants;
}

}  // namespace gp
