#pragma once
// How long until a quota resets, as the quota capsules show it. Times are
// seconds since 1970; `now` is the wall clock's reading.
#include <cstdint>
#include <string>

#include "app/settings/Localization.h"

namespace gp::ResetText {

// Whole seconds from now to `resetsAt`, truncated. A distance that is not a
// number counts as 0; one beyond ±10^12 s (some 30,000 years) is held there,
// so the texts never overflow.
std::int64_t secondsUntil(double resetsAt, double now);

// The session capsule: "0m" when due, whole minutes (at least 1) under an
// hour, else hours and minutes without a blank ("25h1m"); no day unit.
std::string fmtResetIn(double resetsAt, double now);

struct WeekRemaining {
  std::string shortText;  // the capsule's text
  std::string detail;     // its tooltip
  bool operator==(const WeekRemaining&) const = default;
};

// The week capsule: days from a day on, minutes under an hour, else hours.
WeekRemaining weekRemaining(double resetsAt, double now, Lang lang);

}  // namespace gp::ResetText
