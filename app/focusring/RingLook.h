#pragma once
// How a ring looks for a session status: the user's (or the theme's) accent
// colour and the ring style chosen for that status. Read from the settings on
// the main thread at arming time and handed on by value.
#include <string_view>

#include "app/settings/AppSettings.h"
#include "platform/graphics/Color.h"

namespace gp {

struct RingLook {
  DynamicColor accent;
  AppSettings::RingStyle style = AppSettings::RingStyle::off;

  bool operator==(const RingLook&) const = default;
};

// Main thread (the settings are read there).
RingLook ringLook(const AppSettings& settings, SessionStatus status);

}  // namespace gp
