// The events log keeping its events and texts in a backing file in the data
// folder: snapshots stay whole across appends, resets and dropped pages; a
// folder or file system that refuses leaves the log in private memory; and
// the Stats tab's queries give the same figures after the pages were dropped.
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/usage/EventsLog.h"
#include "app/usage/StatsStore.h"
#include "tests/usage/UsageTestSupport.h"
#include "tests/support/DiskTempDir.h"

namespace gp {
namespace {

using usagetest::appendText;
using usagetest::runLine;
using usagetest::TempDir;
using usagetest::times;
using usagetest::writeText;

// Builds one log line per time stamp in the half-open range from..to, so an event's expected
// content follows from its position alone: t = 701 belongs to project p1. Tests write such lines
// to a real file, let an EventsLog parse them, drop the snapshot's pages and read it again;
// expectRun then recomputes each value, so a lost, repeated or altered event shows up. The last
// test instead runs a plain and a backed store over one copied log and compares their answers. All
// three skip where the file system can't make unnamed files.
std::string runLines(std::int64_t from, std::int64_t to) {
  std::string text;
  for (std::int64_t t = from; t < to; ++t) text += runLine(t, "p" + std::to_string(t % 700));
  return text;
}

// The count is checked first, since an empty snapshot would otherwise pass with no event visited.
// An ASSERT inside the lambda leaves only that call, so forEach goes on to the next event with t
// not advanced.
void expectRun(const UsageEvents& events, std::int64_t from, std::int64_t to) {
  ASSERT_EQ(events.size(), static_cast<std::size_t>(to - from));
  std::int64_t t = from;
  events.forEach([&](const UsageEvent& e) {
    ASSERT_EQ(e.ts(), t);
    ASSERT_EQ(e.project(), "p" + std::to_string(t % 700));
    ++t;
  });
}

TEST(EventsLogBacking, SnapshotsStayWholeAcrossAppendsResetsAndDrops) {
  test::DiskTempDir dir;
  if (!dir.unnamedFiles()) GTEST_SKIP() << "this file system makes no unnamed files";
  const std::string path = dir.file("events.jsonl");
  const auto chunk = static_cast<std::int64_t>(usage_detail::kChunkSize);
  EventsLog log;
  log.keepPagesIn(dir.path());
  writeText(path, runLines(0, chunk + 100));
  const UsageEvents first = log.parse(path);
  EXPECT_TRUE(log.state().backed);
  // Both chunks (the full one and the last) are in the file.
  EXPECT_GE(log.state().fileBytes, 2 * usage_detail::kChunkBytes);
  first.releasePages();
  expectRun(first, 0, chunk + 100);

  // Adds chunk - 95 events: chunk - 100 complete the partly filled second chunk and five start a
  // third, so the log grows both inside a chunk that the first snapshot reaches into and beyond
  // it.
  appendText(path, runLines(chunk + 100, 2 * chunk + 5));
  const UsageEvents second = log.parse(path);
  first.releasePages();
  second.releasePages();
  expectRun(second, 0, 2 * chunk + 5);
  // The older snapshot must still end at chunk + 100, although its list has grown since.
  expectRun(first, 0, chunk + 100);

  // A reset gives a new list; the old snapshots keep theirs, drops included.
  writeText(path, runLines(5, 9));
  const UsageEvents fresh = log.parse(path);
  EXPECT_EQ(log.state().resets, 1u);
  second.releasePages();
  fresh.releasePages();
  expectRun(fresh, 5, 9);
  expectRun(second, 0, 2 * chunk + 5);
  // The append goes to the new list while the old snapshots are still held; the result runs from 5
  // to 11, seven events.
  appendText(path, runLines(9, 12));
  expectRun(log.parse(path), 5, 12);
}

TEST(EventsLogBacking, RefusedFoldersAndFilesLeaveTheLogInPrivateMemory) {
  test::DiskTempDir dir;
  if (!dir.unnamedFiles()) GTEST_SKIP() << "this file system makes no unnamed files";
  const std::string path = dir.file("events.jsonl");
  const std::string open = dir.file("open");
  ASSERT_EQ(::mkdir(open.c_str(), 0755), 0);
  // mkdir's mode is narrowed by the umask, so chmod sets the exact bits this case depends on.
  ASSERT_EQ(::chmod(open.c_str(), 0755), 0);
  // The link leads to the very folder the first test uses with success, so only being a link can
  // cause the refusal.
  ASSERT_EQ(::symlink(dir.path().c_str(), dir.file("link").c_str()), 0);
  writeText(path, runLines(0, 3000));
  const struct {
    const char* name;
    std::string folder;
    memory::BackingFaults faults;
    bool backed;
  } cases[] = {{"open to others", open, {}, false},
               {"a link", dir.file("link"), {}, false},
               {"no unnamed files", dir.path(), {.refuseOpen = true}, false},
               {"no mapping", dir.path(), {.refuseMap = true}, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EventsLog log;
    log.keepPagesIn(c.folder, c.faults);
    const UsageEvents events = log.parse(path);
    // With refuseMap the log still reports backed, yet no bytes land in the file; that is why
    // fileBytes is checked separately.
    EXPECT_EQ(log.state().backed, c.backed);
    EXPECT_EQ(log.state().fileBytes, 0u);
    // Dropping pages must never touch events kept in private memory.
    events.releasePages();
    expectRun(events, 0, 3000);
  }
}

// Copies the runs into a vector so that EXPECT_EQ can compare them element by element.
std::vector<TaskRun> runsOf(const TaskRuns& tasks) {
  std::vector<TaskRun> out;
  for (const TaskRun& t : tasks) out.push_back(t);
  return out;
}

TEST(EventsLogBacking, StatsAfterDroppedPagesAreTheSame) {
  test::DiskTempDir dir;
  if (!dir.unnamedFiles()) GTEST_SKIP() << "this file system makes no unnamed files";
  const std::string path = usagetest::copyMixedLog(dir);
  ASSERT_FALSE(path.empty());
  const Calendar calendar(usagetest::kBerlinRule);
  usagetest::FixedClock clock;
  EventsLog plainLog;
  EventsLog backedLog;
  backedLog.keepPagesIn(dir.path());
  StatsStore plain(plainLog, path, clock, calendar, englishTexts());
  StatsStore backed(backedLog, path, clock, calendar, englishTexts());
  plain.reload();
  backed.reload();
  // Without bytes in the file both stores would be reading private memory, and the comparisons
  // below would prove nothing.
  ASSERT_GT(backedLog.state().fileBytes, 0u);
  ASSERT_GT(backed.events().size(), 100u);

  for (const double now : usagetest::mixedLogMoments(calendar)) {
    clock.set(now);
    for (const TimeRange range : TimeRange::allCases()) {
      SCOPED_TRACE("range " + std::to_string(range.rawValue()));
      for (const RangeList list : {RangeList::day, RangeList::project, RangeList::model, RangeList::task}) {
        // Dropped again for each list, because the previous query may have brought the pages back.
        backed.releasePages();
        const RangeFigures want = plain.rangeFigures(range, list);
        const RangeFigures got = backed.rangeFigures(range, list);
        EXPECT_EQ(got.totals, want.totals);
        EXPECT_EQ(got.activity, want.activity);
        EXPECT_EQ(got.buckets, want.buckets);
        EXPECT_EQ(runsOf(got.tasks), runsOf(want.tasks));
      }
      backed.releasePages();
      EXPECT_EQ(backed.previousTotals(range), plain.previousTotals(range));
      EXPECT_EQ(runsOf(backed.sessions(range)), runsOf(plain.sessions(range)));
    }
    backed.releasePages();
    EXPECT_EQ(backed.heatmap(365), plain.heatmap(365));
  }
}

}  // namespace
}  // namespace gp
