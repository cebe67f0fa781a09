// The recent-projects store: loading once, recording at most once a minute,
// pinning, removal, seeding from ~/.claude.json and the file's exact form.
#include <gtest/gtest.h>
#include <unistd.h>

#include "app/shell/ProjectHistory.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "tests/support/TempDir.h"

namespace gp {

// Runs the store on files in a temporary folder, with a clock the tests move by hand. all() shows
// the table in memory and fileText() what reached the disk, so the two can be checked apart;
// several tests delete the file and see whether a call brings it back. A second open() on the same
// paths acts as the next run. PrintTo makes failed comparisons readable and must stay in the
// entry's own namespace, where GoogleTest finds it through its argument.
void PrintTo(const ProjectHistoryEntry& e, std::ostream* os) {
  *os << "{" << e.path << ", " << std::fixed << e.lastSeen << (e.pinned ? ", pinned}" : "}");
}

namespace {

class SettableClock final : public WallClock {
 public:
  double now() const override { return t; }
  double t = 1'700'000'000;
};

class ProjectHistoryTest : public ::testing::Test {
 protected:
  // Seeding accepts existing folders only, so these two are made for it; the /p/ names in the
  // tests need not exist to be recorded.
  ProjectHistoryTest() {
    EXPECT_TRUE(files::makeDirs(dir.file("projects/alpha")).ok());
    EXPECT_TRUE(files::makeDirs(dir.file("projects/beta")).ok());
  }

  // Makes no data folder: where a test has not made one, the first save has to create it.
  std::unique_ptr<ProjectHistory> open() {
    return std::make_unique<ProjectHistory>(dataDir, claudeJson, clock);
  }
  std::string fileText() const {
    auto text = files::readFile(dataDir + "/projects.json", 1 << 20);
    return text ? *text : "<missing>";
  }
  double fileMTime() const {
    auto info = files::stat(dataDir + "/projects.json");
    return info ? info->mtime : -1;
  }
  void writeHistory(const std::string& text) {
    // The store reads the file once, so write the history before opening the store that should see
    // it.
    ASSERT_TRUE(files::makeDirs(dataDir).ok());
    ASSERT_TRUE(files::writeAtomic(dataDir + "/projects.json", text).ok());
  }
  static std::vector<std::string> paths(const std::vector<ProjectHistoryEntry>& entries) {
    std::vector<std::string> out;
    for (const auto& e : entries) out.push_back(e.path);
    return out;
  }

  // Must stay first: the paths below are built from it, and members are initialised in the order
  // they are declared.
  test::TempDir dir;
  std::string dataDir = dir.file("home/.claude/glimmerpod");
  std::string claudeJson = dir.file("home/.claude.json");
  std::string alpha = dir.file("projects/alpha");
  std::string beta = dir.file("projects/beta");
  SettableClock clock;
};

TEST_F(ProjectHistoryTest, RecordingMarksEachFolderAtMostOnceAMinute) {
  auto history = open();
  // A repeated folder counts once, and names that do not begin with a slash are passed over.
  history->record({"/p/one", "/p/two", "/p/one", "desktop:Claude", ""});
  const double first = clock.t;
  EXPECT_EQ(history->all(), (std::vector<ProjectHistoryEntry>{{"/p/one", first, false},
                                                              {"/p/two", first, false}}));
  // Written once, with the writer's established form.
  EXPECT_EQ(fileText(),
            "[{\"lastSeen\":1700000000.0,\"path\":\"\\/p\\/one\"},"
            "{\"lastSeen\":1700000000.0,\"path\":\"\\/p\\/two\"}]");

  // With the file gone, its return or absence shows whether the next call saved.
  ASSERT_TRUE(files::remove(dataDir + "/projects.json").ok());
  clock.t += 59;
  history->record({"/p/one"});
  EXPECT_FALSE(files::exists(dataDir + "/projects.json")) << "nothing changed, nothing written";
  EXPECT_EQ(history->all()[0].lastSeen, first);

  // 59 s were too few; at exactly 60 the time is renewed and saved.
  clock.t += 1;
  history->record({"/p/one"});
  EXPECT_EQ(history->all()[0], (ProjectHistoryEntry{"/p/one", first + 60, false}));
  EXPECT_NE(fileText().find("1700000060.0"), std::string::npos) << fileText();
}

TEST_F(ProjectHistoryTest, AFutureLastSeenWaitsUntilAMinuteAfterIt) {
  writeHistory(R"([{"path": "/p/later", "lastSeen": 1700000500}])");
  auto history = open();
  // 500 s before the stored time, at it and 59 s after it: a negative or short gap leaves the
  // entry alone, so a clock set back does not pull lastSeen back.
  for (double at : {1'700'000'000.0, 1'700'000'500.0, 1'700'000'559.0}) {
    clock.t = at;
    history->record({"/p/later"});
    EXPECT_EQ(history->all()[0].lastSeen, 1'700'000'500) << at;
  }
  clock.t = 1'700'000'560;
  history->record({"/p/later"});
  EXPECT_EQ(history->all()[0].lastSeen, 1'700'000'560);
}

TEST_F(ProjectHistoryTest, PinningAddingAndRemoving) {
  auto history = open();
  history->record({"/p/a", "/p/b"});
  history->setPinned("/p/a", true);
  clock.t += 120;
  history->record({"/p/a"});
  EXPECT_EQ(history->all()[0], (ProjectHistoryEntry{"/p/a", clock.t, true})) << "recording keeps the pin";

  clock.t += 5;
  history->setPinned("/p/a", false);
  EXPECT_EQ(history->all()[0], (ProjectHistoryEntry{"/p/a", clock.t - 5, false})) << "pinning keeps lastSeen";

  history->setPinned("/p/a", true);
  // Just 5 s after the last record, add() still moves lastSeen to now: it does not wait out the
  // minute as record() does.
  history->add("/p/a");
  EXPECT_EQ(history->all()[0], (ProjectHistoryEntry{"/p/a", clock.t, true})) << "adding keeps the pin";
  EXPECT_TRUE(history->add("/p/c d"));  // stored as given
  EXPECT_EQ(history->all().size(), 3u);

  // Pinning an unknown folder neither adds it nor writes.
  ASSERT_TRUE(files::remove(dataDir + "/projects.json").ok());
  history->setPinned("/p/unknown", true);
  history->setPinned("/p/a", true);  // unchanged
  history->remove("/p/unknown");
  EXPECT_FALSE(files::exists(dataDir + "/projects.json"));
  EXPECT_EQ(history->all().size(), 3u);

  for (const char* p : {"/p/a", "/p/b", "/p/c d"}) history->remove(p);
  EXPECT_EQ(fileText(), "[]");
  EXPECT_TRUE(history->all().empty());
}

TEST_F(ProjectHistoryTest, OrderIsPinnedThenNewestThenPath) {
  writeHistory(R"([
    {"path": "/p/old-pin", "lastSeen": 100, "pinned": true},
    {"path": "/p/new-pin", "lastSeen": 200, "pinned": true},
    {"path": "/p/recent", "lastSeen": 1699999999},
    {"path": "/p/seeded-b", "lastSeen": 0},
    {"path": "/p/seeded-a", "lastSeen": 0}
  ])");
  // A pin outranks age: 200 and 100 come before 1699999999. The two entries at 0 tie, so the path
  // decides, whatever their order in the file.
  EXPECT_EQ(paths(open()->all()), (std::vector<std::string>{"/p/new-pin", "/p/old-pin", "/p/recent",
                                                            "/p/seeded-a", "/p/seeded-b"}));
}

TEST_F(ProjectHistoryTest, LoadingTakesTheValidEntriesOnly) {
  writeHistory(R"([
    {"path": "/p/ok", "lastSeen": 1.5, "pinned": true},
    {"path": "/p/pinned-text", "lastSeen": 2, "pinned": "yes"},
    {"path": "/p/dup", "lastSeen": 3},
    {"path": "/p/dup", "lastSeen": 4},
    {"path": 7, "lastSeen": 5},
    {"path": "/p/no-time"},
    {"path": "/p/text-time", "lastSeen": "6"},
    42
  ])");
  auto history = open();
  // Three entries remain. A pinned value that is not a boolean reads as false and keeps its entry;
  // of the two for /p/dup the second, with 4, is kept. A path or time of the wrong type, a missing
  // time or a bare number drops the entry.
  EXPECT_EQ(history->all(), (std::vector<ProjectHistoryEntry>{{"/p/ok", 1.5, true},
                                                              {"/p/dup", 4, false},
                                                              {"/p/pinned-text", 2, false}}));
  // The file is read once: later changes on disk are not seen.
  writeHistory("[]");
  EXPECT_EQ(history->all().size(), 3u);
}

// A path that is not absolute would reach the command that opens a project
// as an option or a relative name: it is refused from the file and by add().
TEST_F(ProjectHistoryTest, PathsThatAreNotAbsoluteAreRefused) {
  const std::vector<std::string> refused = {"", "relative/dir", "-n", "--new-window", "~/src", "./here", " /lead"};
  std::string text = R"([{"path": "/p/kept", "lastSeen": 1})";
  for (const std::string& p : refused) text += R"(, {"path": )" + nlohmann::json(p).dump() + R"(, "lastSeen": 2})";
  writeHistory(text + "]");
  auto history = open();
  EXPECT_EQ(paths(history->all()), std::vector<std::string>{"/p/kept"}) << "dropped on load";
  for (const std::string& p : refused) {
    SCOPED_TRACE(p);
    EXPECT_FALSE(history->add(p));
  }
  EXPECT_EQ(paths(history->all()), std::vector<std::string>{"/p/kept"}) << "refused on add";
  EXPECT_TRUE(history->add("/p/new"));
  EXPECT_EQ(paths(history->all()), (std::vector<std::string>{"/p/new", "/p/kept"}));
  EXPECT_EQ(fileText().find("relative"), std::string::npos) << "the next save drops them from the file";
}

TEST_F(ProjectHistoryTest, AnUnusableHistoryIsKeptAsideNotOverwritten) {
  // A damaged or foreign file (truncated write, hand edit) holding the
  // user's pins must survive the next record.
  for (const std::string& text : {std::string(R"([{"path": "/p/pinned", "lastSeen": 1, "pinned": true})"),
                                  std::string(R"({"path": "/p/x"})")}) {
    // The first text is cut off before its closing bracket; the second parses but is not an array.
    SCOPED_TRACE(text);
    // Without the last round's folder, the two names found below can only come from this round.
    ASSERT_TRUE(files::removeTree(dataDir).ok());
    writeHistory(text);
    auto history = open();
    history->record({alpha});
    auto names = files::listDir(dataDir);
    ASSERT_TRUE(names.ok());
    ASSERT_EQ(names->size(), 2u);
    // The fixed indexes depend on listDir giving the names in sorted order, the plain name before
    // the one with a suffix.
    EXPECT_EQ(names->at(0), "projects.json");
    EXPECT_EQ(names->at(1).rfind("projects.json.unusable-", 0), 0u) << names->at(1);
    EXPECT_EQ(*files::readFile(dataDir + "/" + names->at(1), 1 << 20), text);
    EXPECT_EQ(paths(history->all()), std::vector<std::string>{alpha});
  }
}

TEST_F(ProjectHistoryTest, AnEmptyHistoryIsSeededFromClaudeJson) {
  ASSERT_TRUE(files::makeDirs(dir.file("home")).ok());
  // One candidate for each rule: an existing folder, a missing one, a relative path, and a path
  // that exists but is a file. The first alone passes.
  nlohmann::json claude = {{"projects",
                            {{alpha, {{"lastCost", 1}}},
                             {dir.file("projects/missing"), nlohmann::json::object()},
                             {"relative/path", nlohmann::json::object()},
                             {dir.file("home/.claude.json"), nlohmann::json::object()}}},
                           {"other", true}};
  ASSERT_TRUE(files::writeAtomic(claudeJson, claude.dump()).ok());

  auto history = open();
  // A seeded folder gets the time 0, which sorts it after those recorded at the current time.
  EXPECT_EQ(history->all(), (std::vector<ProjectHistoryEntry>{{alpha, 0, false}}));
  EXPECT_TRUE(files::exists(dataDir + "/projects.json")) << "the seed is saved at once";

  // Emptied in one run, seeded again in the next.
  history->remove(alpha);
  // The file exists but holds no entries, and that still counts as empty, so a new store seeds
  // again.
  EXPECT_EQ(fileText(), "[]");
  EXPECT_EQ(paths(open()->all()), std::vector<std::string>{alpha});
}

TEST_F(ProjectHistoryTest, AHistoryWithEntriesNeverReadsClaudeJson) {
  ASSERT_TRUE(files::makeDirs(dir.file("home")).ok());
  ASSERT_TRUE(files::writeAtomic(claudeJson, nlohmann::json{{"projects", {{beta, 1}}}}.dump()).ok());
  writeHistory(R"([{"path": "/p/kept", "lastSeen": 10}])");
  EXPECT_EQ(paths(open()->all()), std::vector<std::string>{"/p/kept"});
}

TEST_F(ProjectHistoryTest, BadClaudeJsonSeedsNothing) {
  ASSERT_TRUE(files::makeDirs(dir.file("home")).ok());
  // Empty text, a top level that is not an object, projects as an array, and an object cut off
  // after a good entry. The last shows that nothing is taken from text that fails to parse.
  const std::string cases[] = {
      "",
      "[1,2]",
      R"({"projects": [")" + alpha + R"("]})",
      R"({"projects": {")" + alpha + R"(": {}}, "broken": )",
  };
  for (const std::string& text : cases) {
    ASSERT_TRUE(files::writeAtomic(claudeJson, text).ok());
    EXPECT_TRUE(open()->all().empty()) << text;
    EXPECT_FALSE(files::exists(dataDir + "/projects.json")) << text;
  }
}

TEST_F(ProjectHistoryTest, AFailedSaveKeepsTheTableForTheNextOne) {
  // The data directory's place is taken by a file: saving cannot work.
  ASSERT_TRUE(files::makeDirs(dir.file("home/.claude")).ok());
  ASSERT_TRUE(files::writeAtomic(dataDir, "not a folder").ok());
  auto history = open();
  history->record({"/p/a"});
  EXPECT_EQ(history->all().size(), 1u);

  ASSERT_TRUE(files::remove(dataDir).ok());
  // Recording /p/b starts a save that also carries /p/a, which this call does not touch.
  history->record({"/p/b"});
  auto saved = json::parse(fileText());
  ASSERT_TRUE(saved.ok()) << fileText();
  EXPECT_EQ(saved->size(), 2u) << "the whole table is written";
}

// A projects.json planted as a link is replaced, never written through; a
// data folder that is itself a link gets nothing at all.
TEST_F(ProjectHistoryTest, PlantedLinksAreReplacedOrRefusedNeverWrittenThrough) {
  const std::string outside = dir.write("outside.json", "the user's own");
  ASSERT_TRUE(files::makeDirs(dataDir).ok());
  ASSERT_EQ(::symlink(outside.c_str(), (dataDir + "/projects.json").c_str()), 0);
  open()->record({alpha});
  // lstat looks at the name itself: a link still in place would be reported as a link, even if it
  // led to a regular file.
  EXPECT_EQ(files::lstat(dataDir + "/projects.json")->kind, files::FileInfo::Kind::Regular);
  EXPECT_NE(fileText().find("alpha"), std::string::npos);
  EXPECT_EQ(dir.read("outside.json"), "the user's own");

  ASSERT_TRUE(files::removeTree(dataDir).ok());
  ASSERT_TRUE(files::makeDirs(dir.file("elsewhere")).ok());
  ASSERT_EQ(::symlink(dir.file("elsewhere").c_str(), dataDir.c_str()), 0);
  open()->record({beta});
  // A listing that fails yields one made-up name, so the check fails too instead of passing as
  // empty.
  EXPECT_TRUE(files::listDir(dir.file("elsewhere")).valueOr({"?"}).empty());
}

}  // namespace
}  // namespace gp
