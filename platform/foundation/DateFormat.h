#pragma once
// Fixed-pattern date texts, independent of the user's locale: the day keys
// and stamps the app writes and compares as text must not change with it.
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Calendar.h"

namespace gp::datefmt {

// Formats t in the calendar's zone. Pattern letters (a run of one letter is
// one field):
//   y     year; "yy" its last two digits; other runs pad with zeros to their length
//   M d   month, day      H  hour 0-23      m  minute      s  second
//         (one letter: no padding; two or more: zero-padded to the run length)
//   S     fraction of the second, as many digits as letters, truncated
// Text between single quotes is copied as it stands ('' is a quote); every
// other character, letters included, is copied too.
// Examples: "yyyy-MM-dd", "MM-dd HH:mm:ss.SSS", "M/d", "yyyy/M/d".
std::string format(double t, std::string_view pattern, const Calendar& calendar);

// "2026-12-14T13:05:00Z", or with milliseconds "2026-12-14T13:05:00.123Z".
// Seconds and milliseconds are truncated, never rounded up.
std::string iso8601UTC(double t, bool withMilliseconds = false);

// Reads "YYYY-MM-DDTHH:MM[:SS[.fraction]]" followed by "Z" or an offset
// ("+hh:mm", "+hhmm", "+hh"; '-' likewise) and returns seconds since 1970.
// "t"/"z" and a blank for the "T" are accepted; a comma may start the
// fraction. nullopt for anything else, an out-of-range field (Feb 30, hour
// 24) or a missing zone, since a local time alone names no instant.
std::optional<double> parseISO8601(std::string_view text);

}  // namespace gp::datefmt
