#pragma once
// Gregorian calendar arithmetic in one time zone. Weeks start on Monday
// whatever the user's locale says. Times are seconds since 1970 (UTC).
//
// The zone is read once, at construction, from the compiled zone files (see
// TimeZone), never by switching the process's TZ: a Calendar is immutable and
// safe to use from any thread. Build a new one to pick up a changed zone.
#include <memory>
#include <string>
#include <string_view>

#include "platform/foundation/TimeZone.h"

namespace gp {

class Environment;

class Calendar {
 public:
  struct Parts {
    int year;
    int month;   // 1-12
    int day;     // 1-31
    int hour;    // 0-23
    int minute;  // 0-59
    double second;  // 0 <= second < 60, with the fraction
    int weekday;    // 1 = Monday … 7 = Sunday
  };

  // "" = the TZ variable of this process, else the system's local zone.
  // Otherwise a TZ-style value: "Europe/Berlin", ":Asia/Tokyo", "UTC0",
  // "EST5EDT,M3.2.0,M11.1.0". Unknown names fall back to UTC.
  explicit Calendar(std::string tzName = "");
  explicit Calendar(std::shared_ptr<const TimeZone> zone);

  // The zone named by TZ in the given environment, else the system's; named
  // zones are looked up in `zoneDir`.
  static Calendar fromEnvironment(const Environment& env, std::string_view zoneDir = TimeZone::kZoneDir);

  const TimeZone& zone() const { return *zone_; }

  Parts parts(double t) const;

  // Local date and time to an instant. Fields out of range carry over
  // (month 13 is January of the next year, day 0 the last of the month
  // before). A local time skipped by a daylight-saving change moves forward
  // by the size of the gap; one that occurs twice gives the earlier instant.
  double make(int y, int mo, int d, int h = 0, int mi = 0, double s = 0) const;

  double startOfDay(double t) const;
  double startOfWeek(double t) const;   // 00:00 of the Monday
  double startOfMonth(double t) const;

  // Keep the local clock time and move the date; a day across a
  // daylight-saving change lasts 23 or 25 hours. Months clamp the day to the
  // end of the target month (31 Jan + 1 month = 28 or 29 Feb).
  double addDays(double t, int n) const;
  double addWeeks(double t, int n) const;
  double addMonths(double t, int n) const;

  // Seconds east of UTC at t.
  double utcOffset(double t) const;

 private:
  std::shared_ptr<const TimeZone> zone_;
};

}  // namespace gp
