#pragma once
// Calendars over the zone files shipped in tests/fixtures/zoneinfo (tzdata
// 2025b: UTC, Europe/Berlin, America/New_York, America/Sao_Paulo,
// Asia/Kolkata, Asia/Tokyo, Australia/Lord_Howe, Australia/Sydney), so a
// result never hangs on the machine's own zone database.
#include <string>

#include "platform/foundation/Calendar.h"

namespace gp::test {

inline std::string fixtureZones() { return std::string(GP_FIXTURES_DIR) + "/zoneinfo"; }

// A named zone from the shipped files, or a POSIX rule ("CET-1CEST,…").
inline Calendar zoned(const std::string& tz) { return Calendar(TimeZone::forTzValue(tz, fixtureZones())); }

}  // namespace gp::test
