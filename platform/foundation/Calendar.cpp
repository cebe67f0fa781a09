/*
 * Converts between instants and local dates by way of day numbers and seconds on the local clock.
 * A method splits its instant into whole seconds and a fraction, moves the whole part to local
 * time, does its arithmetic on days or months there, and returns through fromLocal, which settles
 * clock times that a zone change skips or repeats. The only state is the zone.
 */
#include "platform/foundation/Calendar.h"

#include <algorithm>
#include <cmath>

#include "platform/foundation/CivilTime.h"
#include "platform/foundation/Environment.h"
#include "platform/foundation/SystemEnvironment.h"

namespace gp {
namespace {

// About ±31,000 years: far beyond any real date, small enough that every
// step below stays exact in 64-bit integers and doubles.
constexpr double kLimit = 1e12;

// The whole part is rounded down, so the fraction is never negative: -0.25 becomes whole -1 and
// frac 0.75.
struct Split {
  std::int64_t whole;
  double frac;  // 0 <= frac < 1
};

// NaN counts as 0 and infinities as the limits, because converting such values to an integer is
// undefined.
Split split(double t) {
  if (!std::isfinite(t)) t = std::isnan(t) ? 0 : (t > 0 ? kLimit : -kLimit);
  t = std::clamp(t, -kLimit, kLimit);
  const double w = std::floor(t);
  return Split{static_cast<std::int64_t>(w), t - w};
}

struct Local {
  civil::YMD date;
  std::int64_t days;
  int secondOfDay;
};

// Floor division keeps secondOfDay within 0 to 86399 before 1970 too: local second -1 is day -1,
// second 86399.
Local toLocal(const TimeZone& zone, std::int64_t utc) {
  const std::int64_t local = utc + zone.offsetAt(utc);
  const std::int64_t days = civil::floorDiv(local, 86400);
  return Local{civil::civilFromDays(days), days, static_cast<int>(local - days * 86400)};
}

// The instant whose local clock reads `local` (seconds since 1970 on the
// local clock). Offsets a day either side are those before and after any
// change near that time; real zones never change twice within a day.
std::int64_t fromLocal(const TimeZone& zone, std::int64_t local) {
  const std::int32_t before = zone.offsetAt(local - 86400);
  const std::int32_t after = zone.offsetAt(local + 86400);
  const std::int64_t t1 = local - before;
  const std::int64_t t2 = local - after;
  // A candidate counts only if its assumed offset really applies at that instant. When clocks go
  // from +3600 to +7200 at 02:00, local 02:30 fits neither, and t1 reads 03:30 on the new clock.
  const bool ok1 = zone.offsetAt(t1) == before;
  const bool ok2 = zone.offsetAt(t2) == after;
  if (ok1 && ok2) return std::min(t1, t2);  // the clock shows it twice: take the first
  if (ok1) return t1;
  if (ok2) return t2;
  return t1;  // skipped by the change: the old offset lands past the gap
}

std::int64_t localSeconds(std::int64_t y, int mo, std::int64_t d, std::int64_t h,
                          std::int64_t mi, std::int64_t s) {
  // Months are normalised before days are added: year 2024, month 13 gives 24300 months, hence
  // January 2025. Day 0 then adds -1 to the first of the month.
  const std::int64_t months = y * 12 + (mo - 1);
  const std::int64_t ny = civil::floorDiv(months, 12);
  const int nm = static_cast<int>(civil::floorMod(months, 12)) + 1;
  const std::int64_t days = civil::daysFromCivil(ny, nm, 1) + (d - 1);
  return days * 86400 + h * 3600 + mi * 60 + s;
}

double shiftDays(const TimeZone& zone, double t, std::int64_t n) {
  // Going through local time would turn the second pass of a repeated hour into the first, so a
  // shift of zero returns early.
  if (n == 0) return t;
  const Split s = split(t);
  const Local l = toLocal(zone, s.whole);
  const std::int64_t local = (l.days + n) * 86400 + l.secondOfDay;
  return static_cast<double>(fromLocal(zone, local)) + s.frac;
}

}  // namespace

Calendar::Calendar(std::string tzName)
    : zone_(tzName.empty() ? fromEnvironment(SystemEnvironment()).zone_
                           : TimeZone::forTzValue(tzName)) {}

// A null zone becomes UTC, as the methods dereference zone_ without checking.
Calendar::Calendar(std::shared_ptr<const TimeZone> zone)
    : zone_(zone ? std::move(zone) : TimeZone::utc()) {}

Calendar Calendar::fromEnvironment(const Environment& env, std::string_view zoneDir) {
  return Calendar(TimeZone::forTzValue(env.get("TZ"), zoneDir));
}

Calendar::Parts Calendar::parts(double t) const {
  Split s = split(t);
  // Fractions are kept to the microsecond so that 0.123 prints as 123 ms.
  std::int64_t micros = std::llround(s.frac * 1e6);
  // Rounding can reach a full second: 0.9999996 gives 1000000 micros. Carrying it before the local
  // split keeps seconds below 60.
  if (micros >= 1000000) {
    ++s.whole;
    micros -= 1000000;
  }
  const Local l = toLocal(*zone_, s.whole);
  return Parts{static_cast<int>(l.date.year),
               l.date.month,
               l.date.day,
               l.secondOfDay / 3600,
               l.secondOfDay % 3600 / 60,
               l.secondOfDay % 60 + static_cast<double>(micros) / 1e6,
               civil::isoWeekday(l.days)};
}

double Calendar::make(int y, int mo, int d, int h, int mi, double s) const {
  const Split sec = split(s);
  const std::int64_t local = localSeconds(y, mo, d, h, mi, sec.whole);
  return static_cast<double>(fromLocal(*zone_, local)) + sec.frac;
}

double Calendar::startOfDay(double t) const {
  const Local l = toLocal(*zone_, split(t).whole);
  // Midnight is looked up again because its offset may differ from the one at t; if midnight is
  // skipped, the result is the moment of the change.
  return static_cast<double>(fromLocal(*zone_, l.days * 86400));
}

double Calendar::startOfWeek(double t) const {
  const Local l = toLocal(*zone_, split(t).whole);
  const std::int64_t monday = l.days - (civil::isoWeekday(l.days) - 1);
  return static_cast<double>(fromLocal(*zone_, monday * 86400));
}

double Calendar::startOfMonth(double t) const {
  const Local l = toLocal(*zone_, split(t).whole);
  const std::int64_t first = l.days - (l.date.day - 1);
  return static_cast<double>(fromLocal(*zone_, first * 86400));
}

double Calendar::addDays(double t, int n) const {
  return shiftDays(*zone_, t, n);
}

double Calendar::addWeeks(double t, int n) const {
  return shiftDays(*zone_, t, std::int64_t{n} * 7);
}

double Calendar::addMonths(double t, int n) const {
  if (n == 0) return t;
  const Split s = split(t);
  const Local l = toLocal(*zone_, s.whole);
  // Counting months from year 0 lets n cross years either way: January 2024 minus one is 24287,
  // which gives year 2023, month 12.
  const std::int64_t months = l.date.year * 12 + (l.date.month - 1) + n;
  const std::int64_t y = civil::floorDiv(months, 12);
  const int m = static_cast<int>(civil::floorMod(months, 12)) + 1;
  const int d = std::min(l.date.day, civil::daysInMonth(y, m));
  const std::int64_t local = civil::daysFromCivil(y, m, d) * 86400 + l.secondOfDay;
  return static_cast<double>(fromLocal(*zone_, local)) + s.frac;
}

double Calendar::utcOffset(double t) const {
  return zone_->offsetAt(split(t).whole);
}

}  // namespace gp
