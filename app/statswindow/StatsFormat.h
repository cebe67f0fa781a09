#pragma once
// The Stats tab's short texts: durations, dollar estimates, the countdown to
// a quota reset, "M/d" dates and weekday names. No state.
#include <cstdint>
#include <string>

#include "platform/foundation/Calendar.h"

namespace gp {

class AppSettings;

namespace statsfmt {

// "45s", "2m", "1.5h".
std::string duration(std::int64_t seconds);
// "$0" for nothing, "~<$0.01" below a cent, else "~$1.23".
std::string usd(double dollars);
// "resets in 2d" / "2 天后重置", down to minutes; "resetting soon" once due.
std::string resetCountdown(double resetsAt, double now, const AppSettings& settings);
// "3/9" for 9 March, in the calendar's zone.
std::string monthDay(double t, const Calendar& calendar);
// "Mon" / "周一" for the local weekday of t.
std::string weekday(double t, const Calendar& calendar, const AppSettings& settings);
// To the nearest whole number, halves away from zero; 0 for NaN and infinities.
std::int64_t rounded(double v);

}  // namespace statsfmt
}  // namespace gp
