/*
 * Decides when a ring dismisses itself; where a caption is drawn, its duration setting alone
 * counts and the length of the style's animation is ignored.
 */
#include "app/focusring/RingTimeout.h"

#include "app/focusring/RingView.h"

namespace gp {

std::optional<double> captionSeconds(AppSettings::CaptionDuration duration) {
  using D = AppSettings::CaptionDuration;
  switch (duration) {
    case D::s5: return 5;
    case D::s10: return 10;
    case D::s20: return 20;
    case D::s30: return 30;
    // Leaves the switch for the nullopt below.
    case D::forever: break;
  }
  return std::nullopt;
}

std::optional<double> ringTimeout(const AppSettings& settings, bool drawsCaption, AppSettings::RingStyle style) {
  if (drawsCaption) return captionSeconds(settings.captionDuration());
  return RingView::lifetimeFor(style);
}

}  // namespace gp
