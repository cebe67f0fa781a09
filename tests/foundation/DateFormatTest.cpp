/*
 * Checks how instants, held as seconds since 1970 in a double, become text and come back. Tables
 * of cases go through format(), which takes its fields from the zone of the calendar passed in,
 * and through iso8601UTC() and parseISO8601(), which meet in one round trip.
 */
#include "platform/foundation/DateFormat.h"

#include <gtest/gtest.h>

#include "tests/support/FixtureZones.h"

namespace gp {
namespace {

using datefmt::format;
using datefmt::iso8601UTC;
using datefmt::parseISO8601;

TEST(DateFormatTest, PatternsInTheCalendarsZone) {
  const Calendar berlin = test::zoned("Europe/Berlin");
  // 1775025296 is 06:34:56 UTC, and Berlin has been two hours ahead since 29 March. A double of
  // this size resolves about 2.4e-7 seconds, so digits after the sixth carry nothing and are
  // expected as zeros.
  const double t = 1775025296.0789;  // Wednesday 1 April 2026, 08:34:56.0789 in Berlin
  struct Case {
    const char* pattern;
    const char* want;
  };
  const Case cases[] = {
      {"yyyy-MM-dd", "2026-04-01"},
      {"MM-dd HH:mm:ss.SSS", "04-01 08:34:56.078"},
      {"M/d", "4/1"},
      {"yyyy/M/d", "2026/4/1"},
      {"yy", "26"},
      {"y", "2026"},
      {"H:m:s", "8:34:56"},
      {"S", "0"},
      {"SSSSSS", "078900"},
      {"SSSSSSSS", "07890000"},
      {"'T'HH 'o''clock' ''", "T08 o'clock '"},
      {"yyyy-MM-dd'T'HH:mm", "2026-04-01T08:34"},
      {"EEE xx", "EEE xx"},  // letters without a field are copied
      {"'unclosed", "unclosed"},
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(format(t, c.pattern, berlin), c.want) << c.pattern;
  }
}

TEST(DateFormatTest, DayKeysFollowTheZone) {
  // This is exactly midnight in Berlin, which already belongs to the new day, and 18:00 in New
  // York.
  const double t = 1774994400;  // 2026-03-31 22:00 UTC
  EXPECT_EQ(format(t, "yyyy-MM-dd", test::zoned("UTC")), "2026-03-31");
  EXPECT_EQ(format(t, "yyyy-MM-dd", test::zoned("Europe/Berlin")), "2026-04-01");
  EXPECT_EQ(format(t, "yyyy-MM-dd", test::zoned("America/New_York")), "2026-03-31");
}

TEST(DateFormatTest, FractionsAreCutNotRounded) {
  const Calendar utc = test::zoned("UTC");
  struct Case {
    double t;
    const char* want;
  };
  // A bare cut of 1.123 would print .122, so the tiny binary error has to be absorbed, while
  // 59.9996 must still stay at .999. For -0.001 the whole second is rounded down to -1, which
  // leaves .999.
  const Case cases[] = {
      {1.123, "00:00:01.123"},      // 1.123 is just below in binary
      {1.9999, "00:00:01.999"},     // never rounds up into the next second
      {59.9996, "00:00:59.999"},
      {1.0005, "00:00:01.000"},
      {-0.001, "23:59:59.999"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(format(c.t, "HH:mm:ss.SSS", utc), c.want) << c.t;
  }
}

TEST(DateFormatTest, Iso8601Output) {
  EXPECT_EQ(iso8601UTC(0), "1970-01-01T00:00:00Z");
  EXPECT_EQ(iso8601UTC(1797253500), "2026-12-14T13:05:00Z");
  EXPECT_EQ(iso8601UTC(1797253500.9999), "2026-12-14T13:05:00Z");
  EXPECT_EQ(iso8601UTC(1797253500.123, true), "2026-12-14T13:05:00.123Z");
  EXPECT_EQ(iso8601UTC(1797253500, true), "2026-12-14T13:05:00.000Z");
  EXPECT_EQ(iso8601UTC(-0.5, true), "1969-12-31T23:59:59.500Z");
  EXPECT_EQ(iso8601UTC(951782400), "2000-02-29T00:00:00Z");
}

TEST(DateFormatTest, Iso8601ParsingAcceptsZonesAndFractions) {
  struct Case {
    const char* text;
    double want;
  };
  // The offset is subtracted from the written time: 14:05 at +01:00 and 07:35 at -05:30 are both
  // 13:05 UTC.
  const Case cases[] = {
      {"2026-12-14T13:05:00Z", 1797253500},
      {"2026-12-14t13:05:00z", 1797253500},
      {"2026-12-14 13:05:00Z", 1797253500},
      {"2026-12-14T13:05Z", 1797253500},
      {"2026-12-14T13:05:00.123Z", 1797253500.123},
      {"2026-12-14T13:05:00,5Z", 1797253500.5},
      {"2026-12-14T13:05:00.123456789123Z", 1797253500.123456789},
      {"2026-12-14T14:05:00+01:00", 1797253500},
      {"2026-12-14T14:05:00+0100", 1797253500},
      {"2026-12-14T14:05:00+01", 1797253500},
      {"2026-12-14T07:35:00-05:30", 1797253500},
      {"2026-12-14T13:05:00-00:00", 1797253500},
      {"1969-12-31T23:59:59Z", -1},
      {"2024-02-29T00:00:00Z", 1709164800},
      {"2016-12-31T23:59:60Z", 1483228800},  // a leap second reads as the next one
  };
  for (const auto& c : cases) {
    const auto got = parseISO8601(c.text);
    ASSERT_TRUE(got.has_value()) << c.text;
    EXPECT_NEAR(*got, c.want, 1e-6) << c.text;
  }
  // Exact comparison works here because .25 has an exact binary form and fits in three decimals.
  EXPECT_EQ(*parseISO8601(iso8601UTC(1797253500.25, true)), 1797253500.25);
}

TEST(DateFormatTest, Iso8601ParsingRejectsMalformedText) {
  // The whole text must match, so a stray space or second Z fails. Days are checked against the
  // real month: 29 February fails in 2026 but is accepted above for 2024. The last entry has
  // full-width digits, which do not count as digits.
  for (const char* text : {
           "", "2026-12-14", "2026-12-14T13:05:00",  // no zone: no instant
           "2026-12-14T13:05:00+", "2026-12-14T13:05:00+1", "2026-12-14T13:05:00+01:",
           "2026-12-14T13:05:00+24:00", "2026-12-14T13:05:00+01:60",
           "2026-13-01T00:00:00Z", "2026-00-01T00:00:00Z", "2026-02-29T00:00:00Z",
           "2026-04-31T00:00:00Z", "2026-12-14T24:00:00Z", "2026-12-14T13:60:00Z",
           "2026-12-14T13:05:61Z", "2026-12-14T13:05:00.Z", "2026-12-14T13:05:00ZZ",
           " 2026-12-14T13:05:00Z", "2026-12-14T13:05:00Z ", "26-12-14T13:05:00Z",
           "2026/12/14T13:05:00Z", "2026-12-14X13:05:00Z", "+2026-12-14T13:05:00Z",
           "2026-1-14T13:05:00Z", "2026-12-14T1:05:00Z", "２０２６-12-14T13:05:00Z"}) {
    EXPECT_FALSE(parseISO8601(text).has_value()) << text;
  }
}

}  // namespace
}  // namespace gp
