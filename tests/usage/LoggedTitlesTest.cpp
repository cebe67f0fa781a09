// Titles the Stats tab's snapshot leaves in the log and reads back for the
// tasks it shows: the same text the decoder keeps, whatever the line's form,
// and for a log cut short or rewritten since, the project's name (as a task
// without a title shows) rather than another line's text.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "app/usage/EventsLog.h"
#include "app/usage/StatsStore.h"
#include "app/usage/StringPool.h"
#include "app/usage/UsageEvent.h"
#include "tests/usage/UsageTestSupport.h"

namespace gp {
namespace {

using usagetest::StoreRig;

constexpr std::int64_t kTitlesStart = 1'772'614'800;  // Wednesday 4 March 2026, 10:00 in Berlin

// A task's run line with `titleField` as written (with its leading comma, or
// empty), then its done line.
std::string taskLines(std::int64_t ts, const std::string& titleField) {
  const std::string base = "{\"ts\":" + std::to_string(ts) +
                           ",\"date\":\"2026-03-04\",\"event\":\"run\",\"project\":\"web\",\"tty\":\"pts/1\"";
  return base + titleField + "}\n" + "{\"ts\":" + std::to_string(ts + 60) +
         ",\"date\":\"2026-03-04\",\"event\":\"done\",\"project\":\"web\",\"tty\":\"pts/1\",\"tok_out\":5}\n";
}

struct TitleCase {
  const char* what;
  std::string field;  // as written in the run's line
  std::string shown;  // the task's title in the list
};

const std::vector<TitleCase>& titleCases() {
  static const std::vector<TitleCase> cases = {
      {"plain", R"(,"title":"Fix login")", "Fix login"},
      {"escapes", R"(,"title":"Say \"hi\" \\ \t\u00e9\u2713\ud83d\ude00")", "Say \"hi\" \\ \t\xC3\xA9\xE2\x9C\x93\xF0\x9F\x98\x80"},
      {"utf-8 as written", ",\"title\":\"Gr\xC3\xBC\xC3\x9F" "e\"", "Gr\xC3\xBC\xC3\x9F" "e"},
      {"invalid utf-8, repaired", ",\"title\":\"a\xFF\"", "a\xEF\xBF\xBD"},
      {"spaces around", R"(, "title" : "Spaced" )", "Spaced"},
      {"written twice: the last counts", R"(,"title":"first","title":"second")", "second"},
      {"null after a text", R"(,"title":"gone","title":null)", "web"},
      {"empty", R"(,"title":"")", "web"},
      {"absent", "", "web"},
  };
  return cases;
}

std::string titleLog() {
  std::string log;
  for (std::size_t i = 0; i < titleCases().size(); ++i) {
    log += taskLines(kTitlesStart + static_cast<std::int64_t>(i) * 100, titleCases()[i].field);
  }
  return log;
}

// The titles of the list, newest first, read as the tab reads a page.
std::vector<std::string> pageTitles(const TaskRuns& tasks) {
  std::vector<std::string> out;
  for (const TaskRun& t : tasks.page(0, tasks.size())) out.emplace_back(t.title);
  return out;
}

std::vector<std::string> shownTitles() {
  std::vector<std::string> out;
  for (auto it = titleCases().rbegin(); it != titleCases().rend(); ++it) out.push_back(it->shown);
  return out;
}

// The title log in a store, read, with its whole task list.
struct LoadedLog {
  LoadedLog() : rig(usagetest::kBerlinRule, static_cast<double>(kTitlesStart) + 3600) {
    rig.add(log);
    store = rig.store();
    store->reload();
    tasks = store->sessions(TimeRange::all);
  }
  StoreRig rig;
  const std::string log = titleLog();
  std::unique_ptr<StatsStore> store;
  TaskRuns tasks;
};

TEST(LoggedTitlesTest, ReadBackTitlesAreTheOnesTheDecoderKeeps) {
  LoadedLog loaded;
  const StoreRig& rig = loaded.rig;
  const TaskRuns& tasks = loaded.tasks;
  ASSERT_EQ(tasks.size(), titleCases().size());
  EXPECT_EQ(pageTitles(tasks), shownTitles());
  // One at a time, too.
  for (std::size_t i = 0; i < tasks.size(); ++i) {
    EXPECT_EQ(tasks[i].title, shownTitles()[i]) << titleCases()[titleCases().size() - 1 - i].what;
  }

  // The same log with its titles kept gives the same texts.
  EventsLog kept;
  const UsageEvents events = kept.parse(rig.path);
  ASSERT_EQ(events.size(), 2 * titleCases().size());
  for (std::size_t i = 0; i < titleCases().size(); ++i) {
    const std::optional<std::string_view> title = events[2 * i].title();
    const std::string shown = title && !title->empty() ? std::string(*title) : "web";
    EXPECT_EQ(shown, titleCases()[i].shown) << titleCases()[i].what;
  }
}

// What happens to the log between the read and the page: how it changes,
// whether the page still shows the titles read, and a title a reload then
// finds (the log as it now is).
struct ChangeCase {
  const char* what;
  void (*change)(const std::string& path, const std::string& log);
  bool titlesStay;          // false: every task falls back to its project's name
  const char* afterReload;  // null: the reloaded list is empty
};

std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

const ChangeCase kChanges[] = {
    {"unchanged", [](const std::string&, const std::string&) {}, true, "Fix login"},
    {"appended to", [](const std::string& path, const std::string&) {
       usagetest::appendText(path, taskLines(kTitlesStart + 5000, R"(,"title":"later")"));
     }, true, "later"},
    {"moved away, another log in its place", [](const std::string& path, const std::string&) {
       ASSERT_EQ(std::rename(path.c_str(), (path + ".1").c_str()), 0);
       usagetest::writeText(path, taskLines(kTitlesStart, R"(,"title":"Not this one")"));
     }, true, "Not this one"},
    {"cut short", [](const std::string& path, const std::string& log) {
       usagetest::writeText(path, log.substr(0, log.size() / 2));
     }, false, "Fix login"},
    {"emptied", [](const std::string& path, const std::string&) { usagetest::writeText(path, ""); },
     false, nullptr},
    {"rewritten in place with other tasks of the same length",
     [](const std::string& path, const std::string& log) {
       const std::string start = std::to_string(kTitlesStart).substr(0, 6);
       const std::string later = std::to_string(kTitlesStart + 100'000).substr(0, 6);
       usagetest::writeText(path, replaceAll(replaceAll(log, "Fix login", "Fix LOGIN"), start, later));
     }, false, "Fix LOGIN"},
};

TEST(LoggedTitlesTest, ALogChangedSinceTheReadNeverGivesAnotherLinesTitle) {
  for (const ChangeCase& c : kChanges) {
    SCOPED_TRACE(c.what);
    LoadedLog loaded;
    c.change(loaded.rig.path, loaded.log);
    const std::vector<std::string> want =
        c.titlesStay ? shownTitles() : std::vector<std::string>(titleCases().size(), "web");
    EXPECT_EQ(pageTitles(loaded.tasks), want);

    loaded.store->reload();
    const std::vector<std::string> fresh = pageTitles(loaded.store->sessions(TimeRange::all));
    if (!c.afterReload) {
      EXPECT_TRUE(fresh.empty());
    } else {
      EXPECT_NE(std::find(fresh.begin(), fresh.end(), c.afterReload), fresh.end());
    }
  }
}

TEST(LoggedTitlesTest, ALineRewrittenBeforeTheLogsLastBytesFallsBackAlone) {
  // The bytes the log checks at its end stay; the first task's run line
  // now says another time (same length). That task falls back, the others
  // still read their own lines.
  LoadedLog loaded;
  std::string edited = loaded.log;
  const std::string was = std::to_string(kTitlesStart), now = std::to_string(kTitlesStart + 1);
  ASSERT_EQ(edited.find(was), edited.find("{\"ts\":") + 6);
  edited.replace(edited.find(was), was.size(), now);
  ASSERT_GT(edited.size() - edited.find('\n'), LogFingerprint::kBytes);
  usagetest::writeText(loaded.rig.path, edited);

  std::vector<std::string> want = shownTitles();
  want.back() = "web";  // the oldest task: the first line
  EXPECT_EQ(pageTitles(loaded.tasks), want);
}

TEST(LoggedTitlesTest, TitlesLeftInTheLogTakeNoPoolMemory) {
  usagetest::TempDir dir;
  const std::string path = dir.file("events.jsonl");
  std::string log;
  for (int i = 0; i < 3000; ++i) {
    log += taskLines(kTitlesStart + i * 100, ",\"title\":\"" + std::string(80, 'a' + i % 26) + std::to_string(i) + "\"");
  }
  usagetest::writeText(path, log);
  EventsLog kept, leftInLog;
  ASSERT_EQ(kept.parse(path).size(), 6000u);
  const UsageEvents events = leftInLog.parse(path, EventsLog::Titles::leftInLog);
  ASSERT_EQ(events.size(), 6000u);
  // 3,000 titles of 80-odd bytes: about 260 KB kept, none left in the log.
  EXPECT_GT(kept.state().textBytes, leftInLog.state().textBytes + 200'000);
  EXPECT_TRUE(events[0].hasTitle());
  EXPECT_FALSE(events[0].title().has_value());
  EXPECT_EQ(events[0].titleLine(), 0u);
  EXPECT_EQ(events[2].titleLine(), log.find("\n", log.find("\n") + 1) + 1);
  EXPECT_FALSE(events[1].hasTitle());  // the done has none
}

TEST(LoggedTitlesTest, LineOffsetsOfEveryWidthAreKeptExactly) {
  StringPool pool;
  const std::uint64_t offsets[] = {0, 1, 12345, UINT32_MAX - 2, UINT32_MAX - 1, UINT32_MAX,
                                   std::uint64_t{1} << 33, UINT64_MAX - 1};
  for (const std::uint64_t at : offsets) {
    SCOPED_TRACE(at);
    UsageEventParts parts;
    parts.ts = kTitlesStart;
    parts.event = pool.intern("run");
    parts.kind = UsageKind::run;
    parts.project = pool.intern("web");
    parts.date = pool.intern("2026-03-04");
    parts.setCount(UsageEvent::kTokIn, 7);
    parts.titleInLog = true;
    parts.titleLine = at + 1;
    const UsageEvent e = UsageEvent::pack(parts, pool);
    EXPECT_TRUE(e.titleInLog());
    EXPECT_TRUE(e.hasTitle());
    EXPECT_EQ(e.titleLine(), at);
    EXPECT_FALSE(e.title().has_value());
    EXPECT_EQ(e.tok_in(), 7);
    EXPECT_EQ(e.date(), "2026-03-04");
  }
  UsageEventParts untitled;
  untitled.event = pool.intern("done");
  untitled.project = pool.intern("web");
  untitled.date = pool.intern("2026-03-04");
  untitled.titleInLog = true;
  const UsageEvent e = UsageEvent::pack(untitled, pool);
  EXPECT_FALSE(e.hasTitle());
  EXPECT_FALSE(e.titleLine().has_value());
}

}  // namespace
}  // namespace gp
