// What a damaged or hostile log costs: an unfinished last line that keeps
// growing, and lines far longer than any event. Each byte is read once, lines
// over the bound are skipped without being held, and the memory kept between
// calls stays small.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/usage/EventsLog.h"
#include "tests/usage/UsageTestSupport.h"

namespace gp {
namespace {

using usagetest::appendText;
using usagetest::eventLine;
using usagetest::runLine;
using usagetest::TempDir;
using usagetest::times;
using usagetest::writeText;

// A line of exactly `bytes` bytes before its line feed.
std::string lineOfLength(std::int64_t ts, std::size_t bytes) {
  const std::string bare = eventLine(ts, "2026-03-01", "run", "web", {{"title", ""}});
  const std::size_t base = bare.size() - 1;
  return eventLine(ts, "2026-03-01", "run", "web", {{"title", std::string(bytes - base, 'x')}});
}

// Memory a parse may leave behind beyond a fresh log's: a short unfinished line.
constexpr std::size_t kSlack = 4096;

TEST(EventsLogBounds, UnfinishedLineGrowingInStepsIsReadOnce) {
  TempDir dir;
  const std::string path = dir.file("events.jsonl");
  EventsLog log(EventsLog::Limits{256, 2048});
  const std::size_t fresh = log.state().bufferBytes;
  const std::string unfinished = R"({"ts":2,"date":"2026-03-01","event":"run","project":"web","title":")";
  writeText(path, runLine(1) + unfinished);
  std::size_t size = runLine(1).size() + unfinished.size();
  ASSERT_EQ(times(log.parse(path)), (std::vector<std::int64_t>{1}));
  // A writer that never ends its line: 200 steps of 50 bytes, past the bound.
  for (int step = 0; step < 200; ++step) {
    appendText(path, std::string(50, 'x'));
    size += 50;
    ASSERT_EQ(log.parse(path).size(), 1u);
    const EventsLog::State s = log.state();
    ASSERT_EQ(s.bytesRead, size) << "step " << step;  // only what was appended
    ASSERT_EQ(s.readBytes, size);
    ASSERT_EQ(s.linesDecoded, 1u);
    ASSERT_LE(s.bufferBytes, fresh + 2048 + kSlack);
  }
  EXPECT_LE(log.state().bufferBytes, fresh + kSlack);  // the overlong line is not held

  appendText(path, "\"}\n" + runLine(3));
  EXPECT_EQ(times(log.parse(path)), (std::vector<std::int64_t>{1, 3}));
  const EventsLog::State s = log.state();
  EXPECT_EQ(s.bytesRead, size + 3 + runLine(3).size());
  EXPECT_EQ(s.consumedBytes, s.bytesRead);
  EXPECT_EQ(s.linesTooLong, 1u);
  EXPECT_EQ(s.linesDecoded, 2u);
}

TEST(EventsLogBounds, OverlongLinesAreSkippedAndTheLinesAroundThemKept) {
  struct Case {
    const char* name;
    EventsLog::Limits limits;
    std::string text;
    std::vector<std::int64_t> times;
    std::uint64_t tooLong;
  };
  const std::string huge = lineOfLength(2, 20000);
  const std::vector<Case> cases = {
      {"within one read", {1u << 20, 4096}, runLine(1) + huge + runLine(3), {1, 3}, 1},
      {"across many reads", {256, 4096}, runLine(1) + huge + runLine(3), {1, 3}, 1},
      {"first line", {256, 4096}, huge + runLine(3), {3}, 1},
      {"last line", {256, 4096}, runLine(1) + huge, {1}, 1},
      {"two in a row", {1000, 4096}, runLine(1) + huge + huge + runLine(3), {1, 3}, 2},
      {"exactly the bound is kept", {256, 300}, runLine(1) + lineOfLength(2, 300) + runLine(3), {1, 2, 3}, 0},
      {"one byte over is skipped", {256, 299}, runLine(1) + lineOfLength(2, 300) + runLine(3), {1, 3}, 1},
      {"over the bound but within one read", {1u << 20, 299}, runLine(1) + lineOfLength(2, 300) + runLine(3), {1, 3}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string path = dir.file("events.jsonl");
    EventsLog log(c.limits);
    const std::size_t fresh = log.state().bufferBytes;
    writeText(path, c.text);
    EXPECT_EQ(times(log.parse(path)), c.times);
    const EventsLog::State s = log.state();
    EXPECT_EQ(s.linesTooLong, c.tooLong);
    EXPECT_EQ(s.bytesRead, c.text.size());  // nothing read twice
    EXPECT_EQ(s.consumedBytes, c.text.size());
    EXPECT_LE(s.bufferBytes, fresh + kSlack);
    // More lines later are read on their own.
    appendText(path, runLine(9));
    EXPECT_EQ(times(log.parse(path)).back(), 9);
    EXPECT_EQ(log.state().bytesRead, c.text.size() + runLine(9).size());
  }
}

TEST(EventsLogBounds, ParserGivesBackItsMemoryAfterALongLine) {
  // The real bounds: a 300 KiB line is an event, a 3 MiB line is not; after
  // either the log holds no more memory than before.
  TempDir dir;
  const std::string path = dir.file("events.jsonl");
  EventsLog log;
  const std::size_t fresh = log.state().bufferBytes;
  writeText(path, runLine(1) + lineOfLength(2, 300 * 1024) + runLine(3));
  EXPECT_EQ(times(log.parse(path)), (std::vector<std::int64_t>{1, 2, 3}));
  EXPECT_LE(log.state().bufferBytes, fresh + kSlack);

  appendText(path, lineOfLength(4, 3u << 20) + runLine(5));
  EXPECT_EQ(times(log.parse(path)), (std::vector<std::int64_t>{1, 2, 3, 5}));
  const EventsLog::State s = log.state();
  EXPECT_EQ(s.linesTooLong, 1u);
  EXPECT_EQ(s.bytesRead, s.consumedBytes);
  EXPECT_LE(s.bufferBytes, fresh + kSlack);
}

TEST(EventsLogBounds, NoParserIsHeldBetweenReads) {
  // Spaces after the colons: not the status hook's compact form, so only the
  // general parser reads these lines. It is made for a read and freed after it.
  const auto spaced = [](std::int64_t ts) {
    return R"({"ts": )" + std::to_string(ts) + R"(, "date": "2026-03-01", "event": "run", "project": "web"})" + "\n";
  };
  TempDir dir;
  const std::string path = dir.file("events.jsonl");
  EventsLog log;
  writeText(path, spaced(1) + runLine(2) + spaced(3));
  EXPECT_EQ(times(log.parse(path)), (std::vector<std::int64_t>{1, 2, 3}));
  EXPECT_LE(log.state().bufferBytes, kSlack);

  appendText(path, spaced(4));
  EXPECT_EQ(times(log.parse(path)), (std::vector<std::int64_t>{1, 2, 3, 4}));
  EXPECT_LE(log.state().bufferBytes, kSlack);
}

TEST(EventsLogBounds, StopFlagEndsAParseAndTheNextOneGoesOn) {
  TempDir dir;
  const std::string path = dir.file("events.jsonl");
  std::string text;
  for (int i = 0; i < 50; ++i) text += runLine(i);
  writeText(path, text);
  EventsLog log(EventsLog::Limits{64, EventsLog::kMaxLineBytes});
  std::atomic<bool> stop{true};
  log.setStopFlag(&stop);
  EXPECT_TRUE(log.parse(path).empty());
  EXPECT_EQ(log.state().bytesRead, 0u);
  EXPECT_EQ(log.state().path, path);

  stop = false;
  EXPECT_EQ(log.parse(path).size(), 50u);
  EXPECT_EQ(log.state().bytesRead, text.size());
  log.setStopFlag(nullptr);
  appendText(path, runLine(50));
  EXPECT_EQ(log.parse(path).size(), 51u);
}

}  // namespace
}  // namespace gp
