// Incremental reading of the events log: only new whole lines are decoded,
// resets on truncation and replacement, and safe use from two threads.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <thread>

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

// Reads the log as the refresh streams it: the events since the last read,
// starting over when the log was written over.
struct StreamedReader {
  const std::string& path;
  EventsLog log;
  std::vector<std::int64_t> seen;
  int fromStart = 0;
  void readNew() {
    log.readNew(
        path,
        [this] {
          ++fromStart;
          seen.clear();
        },
        [this](const UsageEvent& e) { seen.push_back(e.ts()); });
  }
};

class EventsLogTest : public ::testing::Test {
 protected:
  TempDir dir;
  std::string path = dir.file("events.jsonl");
  EventsLog log;
};

TEST_F(EventsLogTest, MissingAndEmptyFiles) {
  EXPECT_TRUE(log.parse(path).empty());
  EXPECT_EQ(log.state().path, "");

  writeText(path, "");
  EXPECT_TRUE(log.parse(path).empty());
  EXPECT_EQ(log.state().path, path);

  // A folder where the log should be reads as missing.
  const std::string folder = dir.file("folder");
  ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
  EXPECT_TRUE(log.parse(folder).empty());
  EXPECT_EQ(log.state().path, "");
}

TEST_F(EventsLogTest, PartialLastLineWaitsAndOnlyNewBytesAreRead) {
  const std::string whole = runLine(1) + runLine(2) + runLine(3);
  const std::string fourth = runLine(4);
  writeText(path, whole + fourth.substr(0, 10));
  EXPECT_EQ(times(log.parse(path)), (std::vector<std::int64_t>{1, 2, 3}));
  EXPECT_EQ(log.state().consumedBytes, whole.size());
  EXPECT_EQ(log.state().readBytes, whole.size() + 10);
  EXPECT_EQ(log.state().linesDecoded, 3u);

  // Nothing appended: the half line is not read again.
  const auto first = log.state();
  EXPECT_EQ(log.parse(path).size(), 3u);
  const auto second = log.state();
  EXPECT_EQ(second.linesDecoded, first.linesDecoded);
  EXPECT_EQ(second.bytesRead, first.bytesRead);

  appendText(path, fourth.substr(10));
  EXPECT_EQ(times(log.parse(path)), (std::vector<std::int64_t>{1, 2, 3, 4}));
  const auto third = log.state();
  EXPECT_EQ(third.linesDecoded, 4u);
  // Only the rest of the half line is read.
  EXPECT_EQ(third.bytesRead - second.bytesRead, fourth.size() - 10);
  EXPECT_EQ(third.bytesRead, whole.size() + fourth.size());

  // Whole lines only: nothing at all is read.
  EXPECT_EQ(log.parse(path).size(), 4u);
  EXPECT_EQ(log.state().bytesRead, third.bytesRead);
}

TEST_F(EventsLogTest, HalfLineCutShorterIsReadAgainFromItsStart) {
  // The writer's half line is cut back and written again differently: the
  // consumed lines stay, the new line is decoded whole.
  const std::string whole = runLine(1) + runLine(2);
  writeText(path, whole + runLine(3).substr(0, 20));
  EXPECT_EQ(log.parse(path).size(), 2u);
  ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(whole.size() + 5)), 0);
  EXPECT_EQ(log.parse(path).size(), 2u);
  ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(whole.size())), 0);
  appendText(path, runLine(7));
  EXPECT_EQ(times(log.parse(path)), (std::vector<std::int64_t>{1, 2, 7}));
  EXPECT_EQ(log.state().resets, 0u);
}

TEST_F(EventsLogTest, SkippedLinesAreNeverRetried) {
  writeText(path, runLine(1) + R"({"ts":1.5,"date":"d","event":"run","project":"p"})" "\n" +
                      R"({"ts":2,"date":"d","event":"run"})" "\n" +
                      R"({"ts":3,"date":"d","event":"run","project":"p","tok_in":"9"})" "\n" +
                      "not json\n" + runLine(5));
  EXPECT_EQ(times(log.parse(path)), (std::vector<std::int64_t>{1, 5}));
  appendText(path, runLine(6));
  EXPECT_EQ(times(log.parse(path)), (std::vector<std::int64_t>{1, 5, 6}));
  EXPECT_EQ(log.state().linesDecoded, 7u);
}

TEST_F(EventsLogTest, TruncationResetsAndRereadsFromTheStart) {
  writeText(path, runLine(1) + runLine(2) + runLine(3));
  EXPECT_EQ(log.parse(path).size(), 3u);
  writeText(path, runLine(9));
  EXPECT_EQ(times(log.parse(path)), (std::vector<std::int64_t>{9}));
  EXPECT_EQ(log.state().resets, 1u);
}

TEST_F(EventsLogTest, ReplacedFileOfEqualOrGreaterLengthIsReadAgain) {
  writeText(path, runLine(1) + runLine(2));
  EXPECT_EQ(log.parse(path).size(), 2u);

  // Same length, other content, a new inode: moved into place by rename.
  const std::string other = dir.file("other.jsonl");
  writeText(other, runLine(7) + runLine(8));
  ASSERT_EQ(std::rename(other.c_str(), path.c_str()), 0);
  EXPECT_EQ(times(log.parse(path)), (std::vector<std::int64_t>{7, 8}));

  writeText(other, runLine(4) + runLine(5) + runLine(6));
  ASSERT_EQ(std::rename(other.c_str(), path.c_str()), 0);
  EXPECT_EQ(times(log.parse(path)), (std::vector<std::int64_t>{4, 5, 6}));
  EXPECT_EQ(log.state().resets, 2u);
}

// The same file written over (as `cp backup events.jsonl` leaves it): what
// was read before is no longer there, whatever the new length. Both ways of
// reading see only the new content; a rewrite that keeps the bytes read so
// far and adds more is an append.
TEST_F(EventsLogTest, ALogRewrittenInPlaceIsReadAfresh) {
  const auto lines = [](std::int64_t from, std::int64_t to) {
    std::string text;
    for (std::int64_t t = from; t < to; ++t) text += runLine(t);
    return text;
  };
  struct Case {
    const char* what;
    std::string before, after;
    std::vector<std::int64_t> expect;
    bool readAfresh;
  };
  const Case cases[] = {
      {"cut short, then grown past the old length", lines(1, 4), lines(5, 12), {5, 6, 7, 8, 9, 10, 11}, true},
      {"the same length", lines(1, 3), lines(3, 5), {3, 4}, true},
      {"longer, other lines from the start", lines(1, 3), runLine(2) + runLine(1) + runLine(3), {2, 1, 3}, true},
      {"the same lines and more", lines(1, 3), lines(1, 4), {1, 2, 3}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EventsLog whole;
    StreamedReader streamed{path};
    writeText(path, c.before);
    ASSERT_EQ(whole.parse(path).size(), c.before.size() / runLine(1).size());
    streamed.readNew();
    struct stat before {};
    ASSERT_EQ(::stat(path.c_str(), &before), 0);
    writeText(path, c.after);
    struct stat after {};
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    ASSERT_EQ(before.st_ino, after.st_ino) << "rewritten in place";

    EXPECT_EQ(times(whole.parse(path)), c.expect);
    EXPECT_EQ(whole.state().resets, c.readAfresh ? 1u : 0u);
    streamed.readNew();
    EXPECT_EQ(streamed.seen, c.expect);
    EXPECT_EQ(streamed.fromStart, c.readAfresh ? 2 : 1);
  }
}

// Bytes changed far before the end (beyond the fingerprint's reach) leave the
// length as it was; the hook never does that, so a new modification time at
// the same length, seen twice, means the file was written over. An append
// after it is read as an append again.
TEST_F(EventsLogTest, BytesChangedInPlaceFarFromTheEndAreReadAfresh) {
  std::string text;
  for (std::int64_t t = 1000; t < 1040; ++t) text += runLine(t);
  ASSERT_GT(text.size(), 4 * LogFingerprint::kBytes);
  EventsLog whole;
  StreamedReader streamed{path};
  writeText(path, text);
  ASSERT_EQ(whole.parse(path).size(), 40u);
  streamed.readNew();

  // The first line's time, 1000, becomes 2000 without moving a byte.
  FILE* f = std::fopen(path.c_str(), "r+b");
  ASSERT_NE(f, nullptr);
  const std::size_t at = text.find("1000");
  ASSERT_NE(at, std::string::npos);
  ASSERT_EQ(std::fseek(f, static_cast<long>(at), SEEK_SET), 0);
  ASSERT_GE(std::fputs("2000", f), 0);
  std::fclose(f);
  // A file system with coarse times could give the edit the time of the
  // first write: move it on, as any later write would.
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  const struct timespec times2[2] = {{st.st_mtim.tv_sec + 5, 0}, {st.st_mtim.tv_sec + 5, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times2, 0), 0);

  // An append moves the time a moment before the length, so one look at the
  // new time alone is not yet a rewrite; the next look at it is.
  std::vector<std::int64_t> expect;
  expect.push_back(2000);
  for (std::int64_t t = 1001; t < 1040; ++t) expect.push_back(t);
  (void)whole.parse(path);
  EXPECT_EQ(times(whole.parse(path)), expect);
  EXPECT_EQ(whole.state().resets, 1u);
  streamed.readNew();
  streamed.readNew();
  EXPECT_EQ(streamed.seen, expect);
  EXPECT_EQ(streamed.fromStart, 2);

  appendText(path, runLine(1040));
  expect.push_back(1040);
  EXPECT_EQ(times(whole.parse(path)), expect);
  EXPECT_EQ(whole.state().resets, 1u) << "an append is not a rewrite";
  streamed.readNew();
  EXPECT_EQ(streamed.seen, expect);
  EXPECT_EQ(streamed.fromStart, 2);
}

// The rows' read writes each step's events where the last step's were and
// keeps the steps' texts up to a bound: whatever the bound, every event it
// hands on is the one the whole log's read keeps, titles and all, on the
// first read and on the read of an append.
TEST_F(EventsLogTest, TheRowsReadHandsOnWhatTheWholeReadKeeps) {
  const std::string mixed = usagetest::copyMixedLog(dir);
  ASSERT_FALSE(mixed.empty());
  const auto text = files::readFile(mixed, 1u << 20);
  ASSERT_TRUE(text.ok());
  for (const std::size_t bound : {std::size_t{0}, std::size_t{4096}, std::size_t{2} << 20}) {
    SCOPED_TRACE(bound);
    writeText(path, *text);
    EventsLog::Limits limits;
    limits.readChunk = 700;
    limits.pieceTextBytes = bound;
    EventsLog rows(limits);
    EventsLog whole;
    std::vector<UsageEventFields> seen;
    const auto read = [&] {
      rows.readNew(path, [&] { seen.clear(); }, [&](const UsageEvent& e) { seen.push_back(e.fields()); });
    };
    read();
    EXPECT_GT(seen.size(), 100u);
    EXPECT_EQ(seen, whole.parse(path).fields());
    // The log's lines once more, with a line the parser reads between them.
    appendText(path, R"({"ts":5, "date":"2026-01-01","event":"do\u006ee","project":"w\u0065b","title":"t"})" "\n" + *text);
    read();
    EXPECT_EQ(seen, whole.parse(path).fields());
  }
}

// An edit far before the end followed by an append, before the next read:
// length, time and last bytes all look like an append. A changed log has all
// its read bytes checked again once the check interval has passed; plain
// appends never start over.
TEST_F(EventsLogTest, AnEditFarBackThenAnAppendIsReadAfreshOnTheNextCheck) {
  double clock = 100;
  EventsLog::Limits limits;
  limits.prefixCheckSeconds = 60;
  limits.monotonicSeconds = [&clock] { return clock; };
  EventsLog whole(limits);
  std::string text;
  for (std::int64_t t = 1000; t < 1040; ++t) text += runLine(t);
  ASSERT_GT(text.size(), 4 * LogFingerprint::kBytes);
  writeText(path, text);
  ASSERT_EQ(whole.parse(path).size(), 40u);

  clock += 61;
  appendText(path, runLine(1040));
  EXPECT_EQ(whole.parse(path).size(), 41u);
  EXPECT_EQ(whole.state().resets, 0u) << "an append is not a rewrite";

  FILE* f = std::fopen(path.c_str(), "r+b");
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(std::fseek(f, static_cast<long>(text.find("1000")), SEEK_SET), 0);
  ASSERT_GE(std::fputs("2000", f), 0);
  std::fclose(f);
  appendText(path, runLine(1041));
  std::vector<std::int64_t> expect{2000};
  for (std::int64_t t = 1001; t < 1042; ++t) expect.push_back(t);

  clock += 10;  // the last check was a moment ago
  EXPECT_EQ(whole.parse(path).size(), 42u);
  EXPECT_EQ(whole.state().resets, 0u) << "checked at most once a minute";
  clock += 60;
  appendText(path, runLine(1042));
  expect.push_back(1042);
  EXPECT_EQ(times(whole.parse(path)), expect);
  EXPECT_EQ(whole.state().resets, 1u);
}

// The digest takes the lines in as they are read, in pieces of any size; a
// line passed over for its length is read for it afterwards. Either way an
// append keeps the log and an edit far back is found, read the Stats tab's
// way or the rows'.
TEST_F(EventsLogTest, TheDigestCoversEveryByteWhateverTheReadSteps) {
  for (bool rows : {false, true}) {
    SCOPED_TRACE(rows ? "rows" : "stats");
    double clock = 100;
    EventsLog::Limits limits;
    limits.readChunk = 97;
    limits.maxLineBytes = 200;
    limits.prefixCheckSeconds = 60;
    limits.monotonicSeconds = [&clock] { return clock; };
    EventsLog log(limits);
    std::size_t fromStart = 0;
    auto read = [&] {
      if (!rows) return times(log.parse(path));
      std::vector<std::int64_t> seen;
      log.readNew(path, [&] { ++fromStart; }, [&](const UsageEvent& e) { seen.push_back(e.ts()); });
      return seen;
    };
    std::string text;
    for (std::int64_t t = 1000; t < 1020; ++t) text += runLine(t);
    text += R"({"ts":1,"date":"d","event":"run","project":")" + std::string(300, 'p') + "\"}\n";  // too long
    for (std::int64_t t = 1020; t < 1040; ++t) text += runLine(t);
    writeText(path, text);
    EXPECT_EQ(read().size(), 40u);

    clock += 61;
    appendText(path, runLine(1040));
    EXPECT_EQ(read().size(), rows ? 1u : 41u);
    EXPECT_EQ(log.state().resets, 0u) << "an append is not a rewrite";

    // Behind the long line, beyond the fingerprint's reach.
    FILE* f = std::fopen(path.c_str(), "r+b");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(std::fseek(f, static_cast<long>(text.find("1025")), SEEK_SET), 0);
    ASSERT_GE(std::fputs("2025", f), 0);
    std::fclose(f);
    clock += 61;
    appendText(path, runLine(1041));
    const std::vector<std::int64_t> again = read();
    ASSERT_EQ(again.size(), 42u);
    EXPECT_EQ(again[25], 2025);
    EXPECT_EQ(log.state().resets, 1u);
  }
}

TEST_F(EventsLogTest, AnotherPathResetsAndVanishingEmpties) {
  const std::string second = dir.file("second.jsonl");
  writeText(path, runLine(1));
  writeText(second, runLine(2) + runLine(3));
  EXPECT_EQ(log.parse(path).size(), 1u);
  EXPECT_EQ(times(log.parse(second)), (std::vector<std::int64_t>{2, 3}));
  ASSERT_EQ(std::remove(second.c_str()), 0);
  EXPECT_TRUE(log.parse(second).empty());
  writeText(second, runLine(4));
  EXPECT_EQ(times(log.parse(second)), (std::vector<std::int64_t>{4}));
}

TEST_F(EventsLogTest, SnapshotsDoNotChangeWhenTheCacheGrowsOrResets) {
  writeText(path, runLine(1));
  const UsageEvents first = log.parse(path);
  appendText(path, runLine(2));
  const UsageEvents second = log.parse(path);
  writeText(path, "");  // truncated: the cache starts over
  EXPECT_TRUE(log.parse(path).empty());
  EXPECT_EQ(times(first), (std::vector<std::int64_t>{1}));
  EXPECT_EQ(times(second), (std::vector<std::int64_t>{1, 2}));
  EXPECT_EQ(second[1].project(), "web");  // texts outlive the reset
}

TEST_F(EventsLogTest, LinesLongerThanOneReadChunk) {
  // Read 64 bytes a step: every line spans several steps.
  EventsLog small(EventsLog::Limits{64, EventsLog::kMaxLineBytes});
  const std::string longTitle(300, 'x');
  const std::string big = eventLine(2, "d", "run", "p", {{"title", longTitle}});
  const std::string text = runLine(1) + big + runLine(3);
  writeText(path, text);
  const UsageEvents events = small.parse(path);
  ASSERT_EQ(times(events), (std::vector<std::int64_t>{1, 2, 3}));
  EXPECT_EQ(events[1].title()->size(), longTitle.size());
  EXPECT_EQ(small.state().bytesRead, text.size());
}

TEST_F(EventsLogTest, TwoThreadsParsingAtOnceEachGetACompleteList) {
  constexpr int kLines = 20000;
  std::string text;
  for (int i = 0; i < kLines; ++i) text += runLine(i, i % 2 ? "web" : "api");
  writeText(path, text);

  // One thread appends while two others parse; every list either side sees
  // must be a prefix of the log in order, with no line twice.
  std::thread writer([&] {
    for (int i = kLines; i < kLines + 2000; ++i) appendText(path, runLine(i));
  });
  auto reader = [&](std::vector<std::size_t>& sizes, bool& ordered) {
    ordered = true;
    for (int round = 0; round < 50; ++round) {
      const UsageEvents events = log.parse(path);
      std::int64_t expect = 0;
      for (const UsageEvent& e : events) ordered = ordered && e.ts() == expect++;
      sizes.push_back(events.size());
    }
  };
  std::vector<std::size_t> sizesA, sizesB;
  bool orderedA = false, orderedB = false;
  std::thread a([&] { reader(sizesA, orderedA); });
  std::thread b([&] { reader(sizesB, orderedB); });
  a.join();
  b.join();
  writer.join();
  EXPECT_TRUE(orderedA);
  EXPECT_TRUE(orderedB);
  EXPECT_TRUE(std::is_sorted(sizesA.begin(), sizesA.end()));
  EXPECT_TRUE(std::is_sorted(sizesB.begin(), sizesB.end()));

  EXPECT_EQ(log.parse(path).size(), static_cast<std::size_t>(kLines + 2000));
  EXPECT_EQ(log.state().linesDecoded, static_cast<std::uint64_t>(kLines + 2000));
}

TEST_F(EventsLogTest, MemoryPerEventStaysWithinBudget) {
  std::string text;
  for (int i = 0; i < 50000; ++i) {
    text += eventLine(i, "2026-03-01", "done", i % 3 ? "web" : "api",
                      {{"tty", "ttys00" + std::to_string(i % 8)},
                       {"model", "claude-opus-4-6"},
                       {"tok_in", i},
                       {"tok_out", 2 * i}});
  }
  writeText(path, text);
  ASSERT_EQ(log.parse(path).size(), 50000u);
  const auto s = log.state();
  EXPECT_LE(s.eventBytes / 50000.0, 120.0);
  // Projects, terminals, models and the one day are each kept once.
  EXPECT_LT(s.textBytes, 200u * 1024);
}

}  // namespace
}  // namespace gp
