#include "platform/foundation/Calendar.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "platform/foundation/MapEnvironment.h"
#include "tests/support/FixtureZones.h"
#include "tests/support/TempDir.h"

namespace gp {
namespace {

using test::zoned;
const std::string kZones = test::fixtureZones();

// Expected values were worked out independently from the tz database.
struct PartsCase {
  const char* zone;
  double t;
  Calendar::Parts want;
  double offset;
};

TEST(CalendarTest, PartsAndOffsetsAcrossZonesAndEras) {
  const PartsCase cases[] = {
      {"UTC", 0, {1970, 1, 1, 0, 0, 0, 4}, 0},
      {"Europe/Berlin", 1767225600, {2026, 1, 1, 1, 0, 0, 4}, 3600},
      {"Europe/Berlin", 1784000000, {2026, 7, 14, 5, 33, 20, 2}, 7200},
      {"America/New_York", 1784000000, {2026, 7, 13, 23, 33, 20, 1}, -14400},
      {"America/New_York", 1767225600, {2025, 12, 31, 19, 0, 0, 3}, -18000},
      {"Asia/Kolkata", 1784000000, {2026, 7, 14, 9, 3, 20, 2}, 19800},
      // Half-hour daylight saving.
      {"Australia/Lord_Howe", 1767225600, {2026, 1, 1, 11, 0, 0, 4}, 39600},
      {"Australia/Lord_Howe", 1784000000, {2026, 7, 14, 14, 3, 20, 2}, 37800},
      // Beyond the zone file's table: the southern-hemisphere rule takes over.
      {"Australia/Sydney", 4118000000, {2100, 6, 30, 10, 53, 20, 3}, 36000},
      {"Australia/Sydney", 4133000000, {2100, 12, 21, 2, 33, 20, 2}, 39600},
      // Before the first transition: local mean time.
      {"Europe/Berlin", -5364662400, {1800, 1, 1, 0, 53, 28, 3}, 3208},
      // Fractions and instants before 1970 round down, not toward zero.
      {"UTC", -0.5, {1969, 12, 31, 23, 59, 59.5, 3}, 0},
      {"UTC", 1.123, {1970, 1, 1, 0, 0, 1.123, 4}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.zone) + " " + std::to_string(c.t));
    const Calendar cal = zoned(c.zone);
    const auto p = cal.parts(c.t);
    EXPECT_EQ(p.year, c.want.year);
    EXPECT_EQ(p.month, c.want.month);
    EXPECT_EQ(p.day, c.want.day);
    EXPECT_EQ(p.hour, c.want.hour);
    EXPECT_EQ(p.minute, c.want.minute);
    EXPECT_DOUBLE_EQ(p.second, c.want.second);
    EXPECT_EQ(p.weekday, c.want.weekday);
    EXPECT_EQ(cal.utcOffset(c.t), c.offset);
  }
}

TEST(CalendarTest, RuleAfterTheTableChangesAtTheRightSecond) {
  const Calendar berlin = zoned("Europe/Berlin");
  // Last Sunday of March 2100, 01:00 UTC.
  EXPECT_EQ(berlin.utcOffset(4109878799), 3600);
  EXPECT_EQ(berlin.utcOffset(4109878800), 7200);
  const Calendar rule = zoned("CET-1CEST,M3.5.0,M10.5.0/3");
  EXPECT_EQ(rule.utcOffset(4109878799), 3600);
  EXPECT_EQ(rule.utcOffset(4109878800), 7200);
  EXPECT_EQ(rule.utcOffset(1784000000), 7200);
}

TEST(CalendarTest, MakeResolvesSkippedAndRepeatedLocalTimes) {
  const Calendar berlin = zoned("Europe/Berlin");
  EXPECT_EQ(berlin.make(2026, 7, 14, 5, 33, 20), 1784000000);
  EXPECT_DOUBLE_EQ(berlin.make(2026, 7, 14, 5, 33, 20.25), 1784000000.25);
  // 02:30 does not exist on 29 March 2026: it moves forward by the gap.
  EXPECT_EQ(berlin.make(2026, 3, 29, 2, 30), 1774747800);
  EXPECT_EQ(berlin.make(2026, 3, 29, 2, 30), berlin.make(2026, 3, 29, 3, 30));
  // 02:30 happens twice on 25 October 2026: the first one.
  EXPECT_EQ(berlin.make(2026, 10, 25, 2, 30), 1792888200);
  // Fields out of range carry over.
  EXPECT_EQ(berlin.make(2026, 13, 1), berlin.make(2027, 1, 1));
  EXPECT_EQ(berlin.make(2026, 3, 0), berlin.make(2026, 2, 28));
  EXPECT_EQ(berlin.make(2026, 0, 15), berlin.make(2025, 12, 15));
  EXPECT_EQ(berlin.make(2026, 1, 1, 25), berlin.make(2026, 1, 2, 1));
  EXPECT_EQ(berlin.make(2024, 2, 29), berlin.make(2024, 3, 0));
}

TEST(CalendarTest, StartsOfDayWeekAndMonth) {
  const Calendar berlin = zoned("Europe/Berlin");
  // Sunday 29 March 2026, 23:00 (a 23-hour day): the week began Monday the 23rd.
  const double sunday = 1774818000;
  EXPECT_EQ(berlin.startOfWeek(sunday), 1774220400);
  EXPECT_EQ(berlin.startOfDay(sunday), berlin.make(2026, 3, 29));
  EXPECT_EQ(sunday - berlin.startOfDay(sunday), 22 * 3600);  // an hour was skipped
  EXPECT_EQ(berlin.startOfMonth(sunday), berlin.make(2026, 3, 1));
  // A Monday is its own week's start; a month start its own.
  const double monday = berlin.make(2026, 3, 23, 0, 0, 0);
  EXPECT_EQ(berlin.startOfWeek(monday), monday);
  EXPECT_EQ(berlin.startOfWeek(monday - 1), berlin.make(2026, 3, 16));
  EXPECT_EQ(berlin.startOfMonth(berlin.make(2026, 1, 1)), berlin.make(2026, 1, 1));
  // A week reaching back into the previous year.
  EXPECT_EQ(berlin.startOfWeek(berlin.make(2027, 1, 2, 12)), berlin.make(2026, 12, 28));

  // Where midnight itself was skipped, the day starts at 01:00.
  const Calendar saoPaulo = zoned("America/Sao_Paulo");
  EXPECT_EQ(saoPaulo.startOfDay(1541340000), 1541300400);
  EXPECT_EQ(saoPaulo.parts(1541300400).hour, 1);
}

TEST(CalendarTest, AddingDaysKeepsTheClockAcrossDaylightSaving) {
  const Calendar berlin = zoned("Europe/Berlin");
  const double before = 1774695600;  // Saturday 28 March 2026, 12:00
  EXPECT_EQ(berlin.addDays(before, 1), 1774778400);
  EXPECT_EQ(berlin.addDays(before, 1) - before, 23 * 3600);
  EXPECT_EQ(berlin.addDays(berlin.addDays(before, 1), -1), before);
  EXPECT_EQ(berlin.addDays(before, 0), before);

  const Calendar newYork = zoned("America/New_York");
  EXPECT_EQ(newYork.addDays(1793462400, 1) - 1793462400, 25 * 3600);
  EXPECT_EQ(newYork.addWeeks(1793462400, 1), newYork.make(2026, 11, 7, 12));
  EXPECT_EQ(newYork.addWeeks(1793462400, -52), newYork.make(2025, 11, 1, 12));
  // Fractions of a second ride along.
  EXPECT_DOUBLE_EQ(newYork.addDays(1793462400.75, 1), 1793552400.75);
}

TEST(CalendarTest, AddingMonthsClampsToTheMonthEnd) {
  const Calendar cal = zoned("Europe/Berlin");
  struct Case {
    int y, m, d, n;
    int wy, wm, wd;
  };
  const Case cases[] = {
      {2026, 1, 31, 1, 2026, 2, 28}, {2024, 1, 31, 1, 2024, 2, 29},
      {2026, 3, 31, -1, 2026, 2, 28}, {2026, 5, 31, 1, 2026, 6, 30},
      {2026, 12, 15, 1, 2027, 1, 15}, {2026, 1, 15, -13, 2024, 12, 15},
      {2024, 2, 29, 12, 2025, 2, 28}, {2026, 3, 10, 0, 2026, 3, 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.y) + "-" + std::to_string(c.m) + "-" + std::to_string(c.d) +
                 " + " + std::to_string(c.n));
    EXPECT_EQ(cal.addMonths(cal.make(c.y, c.m, c.d, 10, 30), c.n),
              cal.make(c.wy, c.wm, c.wd, 10, 30));
  }
}

TEST(CalendarTest, ZoneComesFromTheEnvironment) {
  const double t = 1784000000;
  EXPECT_EQ(Calendar::fromEnvironment(MapEnvironment{{"TZ", ":Asia/Tokyo"}}, kZones).utcOffset(t), 9 * 3600);
  EXPECT_EQ(Calendar::fromEnvironment(MapEnvironment{{"TZ", "Asia/Tokyo"}}, kZones).utcOffset(t), 9 * 3600);
  EXPECT_EQ(Calendar::fromEnvironment(MapEnvironment{{"TZ", ""}}, kZones).utcOffset(t), 0);
  const auto posix = Calendar::fromEnvironment(MapEnvironment{{"TZ", "EST5EDT,M3.2.0,M11.1.0"}}, kZones);
  EXPECT_EQ(posix.utcOffset(t), -4 * 3600);
  EXPECT_EQ(posix.utcOffset(1767225600), -5 * 3600);
  // Daylight saving without dates follows the customary default.
  EXPECT_EQ(zoned("EST5EDT").utcOffset(t), -4 * 3600);
  EXPECT_EQ(zoned("<+0330>-3:30").utcOffset(t), 12600);
  const auto path = Calendar::fromEnvironment(MapEnvironment{{"TZ", kZones + "/Europe/Berlin"}}, kZones);
  EXPECT_EQ(path.utcOffset(t), 7200);
  // Names are looked up in the folder given: a zone not shipped there is UTC.
  EXPECT_EQ(Calendar::fromEnvironment(MapEnvironment{{"TZ", "Europe/Paris"}}, kZones).utcOffset(t), 0);
  // Unset: the system's zone (the one read of the machine's own zone, which
  // is what this line is about).
  EXPECT_EQ(Calendar::fromEnvironment(MapEnvironment{}).utcOffset(t),
            TimeZone::forTzValue(std::nullopt)->offsetAt(1784000000));
}

TEST(CalendarTest, UnusableZonesFallBackToUtcWithoutHanging) {
  test::TempDir dir;
  const std::string fifo = dir.path() + "/zone-fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string garbage = dir.path() + "/garbage";
  {
    FILE* f = std::fopen(garbage.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs("TZif2 but not really", f);
    std::fclose(f);
  }
  for (const std::string& tz : std::vector<std::string>{"Nowhere/Nothing", "../../../etc/passwd", "Europe/../Europe/Berlin",
                               fifo, garbage, "CET-1CEST,M3.5.0", "1234"}) {
    SCOPED_TRACE(tz);
    EXPECT_EQ(zoned(tz).utcOffset(1784000000), 0);
  }
}

TEST(CalendarTest, MalformedZoneFilesAreRejected) {
  EXPECT_EQ(TimeZone::fromTzif("", "x"), nullptr);
  EXPECT_EQ(TimeZone::fromTzif("TZif", "x"), nullptr);
  std::string header(44, '\0');
  header.replace(0, 5, "TZif2");
  header[39] = 1;  // one local time type, but no data follows
  EXPECT_EQ(TimeZone::fromTzif(header, "x"), nullptr);
}

TEST(CalendarTest, CalendarsInDifferentZonesDoNotDisturbEachOther) {
  // Each thread builds and uses calendars in its own zone; a shared
  // process-wide zone setting would make them read each other's.
  const char* zones[] = {"Europe/Berlin", "America/New_York", "Asia/Kolkata", "UTC"};
  const int offsets[] = {7200, -14400, 19800, 0};
  std::vector<std::thread> threads;
  std::atomic<int> wrong{0};
  for (int z = 0; z < 4; ++z) {
    threads.emplace_back([&, z] {
      for (int i = 0; i < 300; ++i) {
        const Calendar cal = zoned(zones[z]);
        if (cal.utcOffset(1784000000) != offsets[z]) ++wrong;
        if (cal.parts(cal.make(2026, 7, 14, 12)).hour != 12) ++wrong;
      }
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(wrong.load(), 0);
}

}  // namespace
}  // namespace gp
