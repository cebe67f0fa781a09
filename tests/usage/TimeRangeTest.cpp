// Range starts and previous periods at month and year edges and across
// daylight-saving changes; weeks start on Monday.
#include <gtest/gtest.h>

#include "app/usage/TimeRange.h"
#include "tests/usage/UsageTestSupport.h"

namespace gp {
namespace {

// The calendar under test. It follows Berlin's clock changes, which the cases below rely on.
const Calendar kBerlin(usagetest::kBerlinRule);
const Calendar kUtc("UTC0");

// Expected bounds are written in UTC, which has no clock changes, so they do not come from the
// same calendar arithmetic that the test checks.
std::int64_t utc(int y, int mo, int d, int h = 0, int mi = 0) {
  return static_cast<std::int64_t>(kUtc.make(y, mo, d, h, mi));
}

// The lower bound and the previous period are in whole seconds since 1970, while now may hold
// fractions. No previous period is an expected result of its own.
struct BoundsCase {
  const char* name;
  TimeRange range;
  double now;  // local Berlin time
  std::int64_t lower;
  std::optional<TimeRange::Bounds> previous;
};

// Berlin is one hour ahead of UTC in winter and two in summer, so local midnight is 23:00 or 22:00
// UTC on the day before. The day of the spring change thus runs from 28 March 23:00 to 29 March
// 22:00, 23 hours, and the autumn one from 24 October 22:00 to 25 October 23:00, 25 hours. Where
// there is a previous period, it ends exactly at the lower bound, with no gap and no overlap.
TEST(TimeRange, BoundsInBerlin) {
  auto at = [](int y, int mo, int d, int h, int mi = 0) { return kBerlin.make(y, mo, d, h, mi); };
  const BoundsCase cases[] = {
      {"today, winter", TimeRange::today, at(2026, 1, 15, 13), utc(2026, 1, 14, 23),
       TimeRange::Bounds{utc(2026, 1, 13, 23), utc(2026, 1, 14, 23)}},
      {"week on a Sunday night starts the Monday before", TimeRange::week, at(2026, 3, 1, 23),
       utc(2026, 2, 22, 23), TimeRange::Bounds{utc(2026, 2, 15, 23), utc(2026, 2, 22, 23)}},
      {"week on a Monday starts that day", TimeRange::week, at(2026, 2, 23, 0, 5),
       utc(2026, 2, 22, 23), TimeRange::Bounds{utc(2026, 2, 15, 23), utc(2026, 2, 22, 23)}},
      {"month just after midnight on 1 March", TimeRange::month, at(2026, 3, 1, 0, 30),
       utc(2026, 2, 28, 23), TimeRange::Bounds{utc(2026, 1, 31, 23), utc(2026, 2, 28, 23)}},
      {"the day before 1 March", TimeRange::today, at(2026, 3, 1, 0, 30), utc(2026, 2, 28, 23),
       TimeRange::Bounds{utc(2026, 2, 27, 23), utc(2026, 2, 28, 23)}},
      {"the day before 1 March of a leap year", TimeRange::today, at(2024, 3, 1, 0, 30),
       utc(2024, 2, 29, 23), TimeRange::Bounds{utc(2024, 2, 28, 23), utc(2024, 2, 29, 23)}},
      {"month at new year", TimeRange::month, at(2026, 1, 1, 0, 30), utc(2025, 12, 31, 23),
       TimeRange::Bounds{utc(2025, 11, 30, 23), utc(2025, 12, 31, 23)}},
      {"week across new year", TimeRange::week, at(2026, 1, 1, 12), utc(2025, 12, 28, 23),
       TimeRange::Bounds{utc(2025, 12, 21, 23), utc(2025, 12, 28, 23)}},
      {"a 23-hour day before the spring change", TimeRange::today, at(2026, 3, 30, 10),
       utc(2026, 3, 29, 22), TimeRange::Bounds{utc(2026, 3, 28, 23), utc(2026, 3, 29, 22)}},
      {"a week holding the spring change", TimeRange::week, at(2026, 4, 1, 10), utc(2026, 3, 29, 22),
       TimeRange::Bounds{utc(2026, 3, 22, 23), utc(2026, 3, 29, 22)}},
      {"a 25-hour day before the autumn change", TimeRange::today, at(2026, 10, 26, 10),
       utc(2026, 10, 25, 23), TimeRange::Bounds{utc(2026, 10, 24, 22), utc(2026, 10, 25, 23)}},
      {"a month holding the autumn change", TimeRange::month, at(2026, 11, 5, 10),
       utc(2026, 10, 31, 23), TimeRange::Bounds{utc(2026, 9, 30, 22), utc(2026, 10, 31, 23)}},
      {"all", TimeRange::all, at(2026, 3, 1, 12), 0, std::nullopt},
  };
  for (const BoundsCase& c : cases) {
    EXPECT_EQ(c.range.lowerBound(c.now, kBerlin), c.lower) << c.name;
    EXPECT_EQ(c.range.previousBounds(c.now, kBerlin), c.previous) << c.name;
  }
}

// Rounding down would turn -1.75 into -2, where -1 is expected.
TEST(TimeRange, TruncatesTowardZero) {
  // Toward zero on both sides of 1970, held at the limits beyond 64 bits.
  EXPECT_EQ(truncateSeconds(-1.75), -1);
  EXPECT_EQ(truncateSeconds(1.75), 1);
  // In C++ a plain cast of a double too large for the integer type is undefined, so the limits
  // have to be applied before converting.
  EXPECT_EQ(truncateSeconds(1e300), INT64_MAX);
  EXPECT_EQ(truncateSeconds(-1e300), INT64_MIN);
}

// Ties the order of allCases(), the raw values and the texts in both languages together. The range
// of all time has no caption because there is no earlier period to compare with.
TEST(TimeRange, CasesLabelsAndCaptions) {
  const TextPicker zh = chineseTexts(), en = englishTexts();
  struct Row {
    TimeRange range;
    const char* zhLabel;
    const char* enLabel;
    std::optional<std::string> zhDelta, enDelta;
  };
  const Row rows[] = {
      {TimeRange::today, "今日", "Today", "vs 昨日", "vs yesterday"},
      {TimeRange::week, "本周", "This Week", "vs 上周", "vs last week"},
      {TimeRange::month, "本月", "This Month", "vs 上月", "vs last month"},
      {TimeRange::all, "全部", "All", std::nullopt, std::nullopt},
  };
  // The row's position doubles as the expected raw value, so the rows must stay in the order
  // today, week, month, all, and a new range needs a new row and a higher limit here.
  for (int i = 0; i < 4; ++i) {
    const Row& r = rows[i];
    EXPECT_EQ(TimeRange::allCases()[static_cast<std::size_t>(i)], r.range);
    EXPECT_EQ(r.range.rawValue(), i);
    EXPECT_EQ(TimeRange::fromRaw(i), r.range);
    EXPECT_EQ(r.range.label(zh), r.zhLabel);
    EXPECT_EQ(r.range.label(en), r.enLabel);
    EXPECT_EQ(r.range.deltaCaption(zh), r.zhDelta);
    EXPECT_EQ(r.range.deltaCaption(en), r.enDelta);
  }
  // The numbers just outside 0 to 3 give no range, rather than the nearest one.
  EXPECT_FALSE(TimeRange::fromRaw(-1));
  EXPECT_FALSE(TimeRange::fromRaw(4));
}

}  // namespace
}  // namespace gp
