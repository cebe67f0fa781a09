#pragma once
// How long a shown one-shot ring stays before it dismisses itself: a caption
// for the chosen caption duration (none for ever), a ring alone for its
// style's animation.
#include <optional>

#include "app/settings/AppSettings.h"

namespace gp {

// 5, 10, 20 or 30 seconds; none for `forever`.
std::optional<double> captionSeconds(AppSettings::CaptionDuration duration);

// Seconds until the timeout; none when the ring stays until dismissed.
std::optional<double> ringTimeout(const AppSettings& settings, bool drawsCaption, AppSettings::RingStyle style);

}  // namespace gp
