#pragma once
// How long ago a recent project was last seen, as its row shows it: nothing
// for a folder never seen (0 or less), "just now" under a minute (also for a
// time ahead of now), whole minutes, hours and days below thirty days, and
// the local date ("yyyy/M/d") beyond.
#include <string>

#include "app/settings/Localization.h"
#include "platform/foundation/Calendar.h"

namespace gp {

std::string relativeTime(double lastSeen, double now, Lang lang, const Calendar& calendar);

}  // namespace gp
