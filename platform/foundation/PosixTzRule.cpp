/*
 * Parses a POSIX TZ rule into two offsets and two yearly change dates, then computes which offset
 * applies at a UTC instant. The parsing helpers take a view by reference and cut off what they
 * have read, so they must run in the order of the text, and parse() gives up at the first one that
 * fails. For a lookup, offsetAt() finds the year, turns both dates into UTC instants of that year
 * and tests whether the time lies between them. A rule without a daylight name skips all that and
 * has one fixed offset.
 */
#include "platform/foundation/PosixTzRule.h"

#include <cctype>

#include "platform/foundation/CivilTime.h"

namespace gp {
namespace {

// Accepts a quoted name such as "<+03>" or at least three bare letters. The name itself is not
// kept. A close below 2 means the brackets hold nothing.
bool skipName(std::string_view& s) {
  if (!s.empty() && s.front() == '<') {
    const auto close = s.find('>');
    if (close == std::string_view::npos || close < 2) return false;
    for (char c : s.substr(1, close - 1)) {
      if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-') return false;
    }
    s.remove_prefix(close + 1);
    return true;
  }
  std::size_t n = 0;
  while (n < s.size() && std::isalpha(static_cast<unsigned char>(s[n]))) ++n;
  if (n < 3) return false;
  s.remove_prefix(n);
  return true;
}

std::optional<int> number(std::string_view& s, int maxValue) {
  int v = 0;
  std::size_t n = 0;
  while (n < s.size() && std::isdigit(static_cast<unsigned char>(s[n]))) {
    v = v * 10 + (s[n] - '0');
    // Checked after every digit, so a long run of digits is refused before v can overflow.
    if (v > maxValue) return std::nullopt;
    ++n;
  }
  if (n == 0) return std::nullopt;
  s.remove_prefix(n);
  return v;
}

// [+-]hh[:mm[:ss]] in seconds; hours up to maxHours.
std::optional<std::int32_t> duration(std::string_view& s, int maxHours) {
  int sign = 1;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    sign = s.front() == '-' ? -1 : 1;
    s.remove_prefix(1);
  }
  auto h = number(s, maxHours);
  if (!h) return std::nullopt;
  std::int32_t total = *h * 3600;
  for (int unit : {60, 1}) {
    if (s.empty() || s.front() != ':') break;
    s.remove_prefix(1);
    auto part = number(s, 59);
    if (!part) return std::nullopt;
    total += *part * unit;
  }
  // The sign covers minutes and seconds too: "-1:30" is -(3600 + 1800) = -5400.
  return sign * total;
}

bool startsOffset(std::string_view s) {
  return !s.empty() && (std::isdigit(static_cast<unsigned char>(s.front())) || s.front() == '+' ||
                        s.front() == '-');
}

}  // namespace

std::optional<PosixTzRule::Change> PosixTzRule::parseChange(std::string_view& s) {
  Change c;
  if (!s.empty() && s.front() == 'J') {
    s.remove_prefix(1);
    auto d = number(s, 365);
    if (!d || *d < 1) return std::nullopt;
    c.kind = Change::Kind::JulianNoLeap;
    c.day = *d;
  } else if (!s.empty() && s.front() == 'M') {
    s.remove_prefix(1);
    auto m = number(s, 12);
    if (!m || *m < 1 || s.empty() || s.front() != '.') return std::nullopt;
    s.remove_prefix(1);
    auto w = number(s, 5);
    if (!w || *w < 1 || s.empty() || s.front() != '.') return std::nullopt;
    s.remove_prefix(1);
    auto d = number(s, 6);
    if (!d) return std::nullopt;
    c.kind = Change::Kind::MonthWeekDay;
    c.month = *m;
    c.week = *w;
    c.weekday = *d;
  } else {
    auto d = number(s, 365);
    if (!d) return std::nullopt;
    c.kind = Change::Kind::ZeroBasedDay;
    c.day = *d;
  }
  if (!s.empty() && s.front() == '/') {
    s.remove_prefix(1);
    auto t = duration(s, 167);
    if (!t) return std::nullopt;
    c.time = *t;
  }
  return c;
}

std::optional<PosixTzRule> PosixTzRule::parse(std::string_view s) {
  PosixTzRule r;
  if (!skipName(s)) return std::nullopt;
  auto stdWest = duration(s, 24);
  if (!stdWest) return std::nullopt;
  // "CET-1" reads as -3600 and is stored as +3600, seconds east.
  r.stdOffset_ = -*stdWest;  // the text counts hours west of Greenwich
  r.dstOffset_ = r.stdOffset_;
  if (s.empty()) return r;

  if (!skipName(s)) return std::nullopt;
  r.hasDst_ = true;
  // Daylight time is one hour ahead of standard time unless the text gives its own offset.
  r.dstOffset_ = r.stdOffset_ + 3600;
  if (startsOffset(s)) {
    auto dstWest = duration(s, 24);
    if (!dstWest) return std::nullopt;
    r.dstOffset_ = -*dstWest;
  }
  if (s.empty()) {
    // No dates given: the customary default is the United States' rule.
    r.start_ = Change{Change::Kind::MonthWeekDay, 0, 3, 2, 0, 7200};
    r.end_ = Change{Change::Kind::MonthWeekDay, 0, 11, 1, 0, 7200};
    return r;
  }
  if (s.front() != ',') return std::nullopt;
  s.remove_prefix(1);
  auto start = parseChange(s);
  if (!start || s.empty() || s.front() != ',') return std::nullopt;
  s.remove_prefix(1);
  auto end = parseChange(s);
  if (!end || !s.empty()) return std::nullopt;
  r.start_ = *start;
  r.end_ = *end;
  return r;
}

std::int64_t PosixTzRule::instant(const Change& c, std::int64_t year, std::int32_t offsetBefore) {
  std::int64_t day = 0;
  switch (c.kind) {
    case Change::Kind::JulianNoLeap:
      // Day 60 is 1 March in every year, since this form never counts 29 February. In a leap year
      // 1 January plus 59 days is 29 February, hence the extra day from 60 on.
      day = civil::daysFromCivil(year, 1, 1) + c.day - 1 +
            (civil::isLeapYear(year) && c.day >= 60 ? 1 : 0);
      break;
    case Change::Kind::ZeroBasedDay:
      day = civil::daysFromCivil(year, 1, 1) + c.day;
      break;
    case Change::Kind::MonthWeekDay: {
      const std::int64_t first = civil::daysFromCivil(year, c.month, 1);
      const int firstWeekday = civil::isoWeekday(first) % 7;  // 0 = Sunday
      // For M10.5.0 with 1 October a Tuesday: (0 - 2 + 7) % 7 = 5 gives Sunday the 6th, four weeks
      // more give day 34, past the month's 31, and the loop steps back to the 27th.
      day = first + (c.weekday - firstWeekday + 7) % 7 + 7 * (c.week - 1);
      const std::int64_t last = first + civil::daysInMonth(year, c.month) - 1;
      while (day > last) day -= 7;  // week 5 means the last such weekday
      break;
    }
  }
  // The change time is on the local clock before the change, so that offset is taken off: 02:00 at
  // +3600 is 01:00 UTC.
  return day * 86400 + c.time - offsetBefore;
}

std::int32_t PosixTzRule::offsetAt(std::int64_t utc) const {
  if (!hasDst_) return stdOffset_;
  const std::int64_t year =
      civil::civilFromDays(civil::floorDiv(utc + stdOffset_, 86400)).year;
  const std::int64_t begins = instant(start_, year, stdOffset_);
  const std::int64_t ends = instant(end_, year, dstOffset_);
  // Both ranges include their first second and exclude their last. When the start falls later in
  // the year than the end, daylight time is everything outside the gap from end to start.
  const bool dst = begins < ends ? (utc >= begins && utc < ends)
                                 : !(utc >= ends && utc < begins);  // southern hemisphere
  return dst ? dstOffset_ : stdOffset_;
}

}  // namespace gp
