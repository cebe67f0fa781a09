// Editor windows on a desktop whose accessibility knows none of them: the
// scan takes their titles from the window list (only windows of the running
// editors), the recent projects they show are offered, and a jump raises the
// matching window by its number. An editor accessibility can read keeps
// that path, elements and all.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/attention/EditorChannel.h"
#include "app/attention/EditorWindowRaiser.h"
#include "app/core/desktop/EditorWindowCache.h"
#include "app/core/desktop/EditorWindowScanner.h"
#include "app/core/desktop/OpenProjectsWithoutSessions.h"
#include "platform/foundation/MemoryDefaults.h"
#include "platform/foundation/RecordingSystemLog.h"
#include "tests/core/CoreFakes.h"
#include "tests/core/CoreTestSupport.h"
#include "tests/core/ServiceFakes.h"

namespace gp::test {
namespace {

// Runs the scanner, the title cache and the raiser as one chain over fakes. A test sets up the
// window list and accessibility, calls scan() to bring titles into the cache, and then reads both
// the offered projects and the jump target from that same cache. The scheduler's clock decides
// when known windows have their titles read again. What a jump did is read from the workspace's
// list of actions and from the log.
constexpr const char* kListedEditorId = "code";
constexpr const char* kCursor = "cursor";

// Layer 0 stands for an ordinary window; the panel case passes 3 to have its title ignored.
WindowInfo window(std::uint32_t number, pid_t owner, std::string title, int layer = 0) {
  WindowInfo w;
  w.number = number;
  w.ownerPid = owner;
  w.layer = layer;
  w.name = std::move(title);
  return w;
}

class ListedEditorWindowsTest : public ::testing::Test {
 protected:
  // Process 10 is the running editor and process 30 an unrelated application; a window owned by
  // any other number, such as 11, belongs to no running process.
  ListedEditorWindowsTest() {
    workspace.apps = {{10, kListedEditorId, "Code", "", false, false},
                      {30, "org.example.notes", "Notes", "", false, true}};
  }

  // A refresh's scan and the publish step's cache update.
  void scan() {
    // Changes to the fake window list reach the cache only through this step, so a test that skips
    // it still sees the former titles.
    auto scanned = scanner.scan();
    cache.update(scanned.seen, scanned.live);
  }
  std::vector<std::string> openProjects() {
    // Only these three folders can be offered, so a title like "Welcome" yields no project.
    FixedHistory history({"/h/alpha", "/h/beta", "/h/gamma"});
    return openProjectsWithoutSessions(cache.titles(), history, harness.settings, {});
  }
  std::vector<std::string> jump(const std::string& cwd, EditorApp editor = EditorApp::vscode) {
    // Cleared first so that the result holds this jump's actions alone, and the loop is run until
    // idle because part of a raise may wait on the jump queue.
    workspace.did.clear();
    raiser.raise(cwd, editor);
    sched.runUntilIdle();
    return workspace.did;
  }

  // Owns the loop that the scheduler reference below points to, so it has to stay ahead of the
  // members built from it.
  SettingsHarness harness;
  ManualScheduler& sched = harness.loop;
  FakeWorkspace workspace;
  FakeWindowList windows;
  FakeAccessibility ax;  // knows no window
  MemoryDefaults defaults;
  RecordingSystemLog log;
  FakeSessions sessions;
  // Uses the scheduler's clock, which lets a test make a full scan due by advancing time.
  EditorWindowScanner scanner{windows, workspace, ax, sched.wallClock()};
  EditorWindowCache cache{defaults};
  std::shared_ptr<SerialQueue> jumpQueue = sched.makeSerial("glimmerpod.jump");
  std::shared_ptr<EditorChannel> channel =
      EditorChannel::create({sched, sched.wallClock(), log, sessions, workspace, "/h/data", "/h"});
  // Takes the queue and the channel by dereferencing their pointers, so both must be created
  // before it.
  EditorWindowRaiser raiser{{workspace, ax, windows, cache, *jumpQueue, *channel, log, "/h"}};
};

// The jump to "/h/alpha/src" tries "src" first, finds it in no title, and then raises window 101
// for "alpha". Where no title matches but the editor runs with windows, the editor is brought
// forward and the folder is not opened.
TEST_F(ListedEditorWindowsTest, WindowListTitlesOfferProjectsAndJumpsRaiseTheirWindows) {
  const std::string alpha = "main.cpp \u2014 alpha \u2014 Visual Studio Code";
  const std::string beta = "notes.md \u2014 beta \u2014 Visual Studio Code";
  const struct {
    const char* what;
    std::vector<WindowInfo> list;
    std::string cwd;  // of the jump
    std::vector<std::string> projects;
    std::vector<std::string> did;
    bool refuseRaise = false;
  } cases[] = {
      {"two editor windows with different projects: the second one's",
       {window(101, 10, alpha), window(102, 10, beta)}, "/h/beta", {"/h/alpha", "/h/beta"}, {"raise 102"}},
      {"the deepest folder's window is the one raised",
       {window(101, 10, alpha), window(102, 10, beta)}, "/h/alpha/src", {"/h/alpha", "/h/beta"}, {"raise 101"}},
      {"a title naming no project offers nothing and matches nothing",
       {window(101, 10, alpha), window(103, 10, "Welcome \u2014 Visual Studio Code")}, "/h/beta", {"/h/alpha"},
       {"activate 10"}},
      {"another application's look-alike window is not the editor's",
       {window(101, 10, alpha), window(301, 30, beta)}, "/h/beta", {"/h/alpha"}, {"activate 10"}},
      {"a window left by an editor process that exited",
       {window(111, 11, beta), window(101, 10, alpha)}, "/h/beta", {"/h/alpha"}, {"activate 10"}},
      {"a panel above the editor's windows and an untitled window",
       {window(104, 10, beta, 3), window(105, 10, ""), window(101, 10, alpha)}, "/h/beta", {"/h/alpha"},
       {"activate 10"}},
      {"a raise the window server refuses brings the editor forward, its launcher not",
       {window(101, 10, alpha), window(102, 10, beta)}, "/h/beta", {"/h/alpha", "/h/beta"},
       {"activate 10"}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    windows.list = c.list;
    workspace.refuseRaise = c.refuseRaise;
    // Forced because no case advances the clock by the full scan interval, and an ordinary scan
    // may leave titles unread.
    scanner.requestForceScan();
    scan();
    EXPECT_EQ(openProjects(), c.projects);
    EXPECT_EQ(jump(c.cwd), c.did);
  }
  // The log is never cleared between cases, so these lines come from different rows of the table:
  // the refused raise from the last one, the missing match from the middle ones.
  EXPECT_TRUE(log.contains("GP jump: matched wid=102 → window raise"));
  EXPECT_TRUE(log.contains("GP jump: matched wid=102 window raise failed (no window 102)"));
  EXPECT_TRUE(log.contains("GP jump: pid=10 → activate"));
  EXPECT_TRUE(log.contains("GP jump: NO title matched components=beta → plain activate"));
}

TEST_F(ListedEditorWindowsTest, TitlesFollowTheWindowListAtTheScansThatReadTitles) {
  windows.list = {window(101, 10, "a.c \u2014 alpha \u2014 Visual Studio Code")};
  scan();
  EXPECT_EQ(openProjects(), std::vector<std::string>{"/h/alpha"});
  // The same window now shows another project: learnt at the next full scan.
  windows.list = {window(101, 10, "b.c \u2014 gamma \u2014 Visual Studio Code")};
  // Window 101 is already known and no full scan is due, so its new title is not read yet.
  scan();
  EXPECT_EQ(openProjects(), std::vector<std::string>{"/h/alpha"}) << "nothing changed, nothing forced";
  // Advancing by exactly the interval is enough to make the full scan due.
  sched.advance(EditorWindowScanner::kFullScanInterval);
  scan();
  EXPECT_EQ(openProjects(), std::vector<std::string>{"/h/gamma"});
  // The cache also writes its titles to the defaults, keyed by the window number as text; a later
  // cache starts from them.
  EXPECT_EQ(defaults.getStringMap(EditorWindowCache::kDefaultsKey),
            (UserDefaults::StringMap{{"101", "b.c \u2014 gamma \u2014 Visual Studio Code"}}));
  // The window closed: its title goes, and no jump can raise it. The editor
  // shows no window at all now, so its launcher opens the folder.
  windows.list = {};
  // Neither forced nor due as a full scan, yet a window missing from the list loses its title at
  // once.
  scan();
  EXPECT_TRUE(openProjects().empty());
  EXPECT_EQ(jump("/h/gamma"), std::vector<std::string>{std::string("open /h/gamma ") + kListedEditorId});
}

TEST_F(ListedEditorWindowsTest, AnEditorAccessibilityReadsKeepsItsElementsAndTheirRaise) {
  workspace.apps.push_back({20, kCursor, "Cursor", "", false, false});
  // Window 201 gets a different title here than in the window list, so the cached title shows
  // which source was used.
  ax.addWindow(20, "a.rs \u2014 gamma \u2014 Cursor", 201);
  windows.list = {window(201, 20, "what the window list says"), window(202, 20, "x \u2014 beta \u2014 Cursor"),
                  window(101, 10, "main.cpp \u2014 alpha \u2014 Visual Studio Code")};
  scan();
  // Window 202 is missing although the list shows it with a project title: its owner is read
  // through accessibility, which does not know it.
  EXPECT_EQ(cache.titles(), (std::map<std::uint32_t, std::string>{
                                {101, "main.cpp \u2014 alpha \u2014 Visual Studio Code"},
                                {201, "a.rs \u2014 gamma \u2014 Cursor"}}))
      << "accessibility's windows only for the editor it reads, the list's for the other";
  EXPECT_TRUE(cache.element(201));
  EXPECT_FALSE(cache.listedOnly(201));
  EXPECT_TRUE(cache.listedOnly(101));

  EXPECT_TRUE(jump("/h/gamma", EditorApp::cursor).empty()) << "raised through its element, not the workspace";
  EXPECT_TRUE(log.contains("GP jump: matched wid=201 → cached-AX raise"));
  EXPECT_EQ(jump("/h/alpha"), std::vector<std::string>{"raise 101"});

  // Restored titles have neither an element nor a listed window yet: the
  // window list raises the window by its number, as it knows it.
  EditorWindowCache restored{defaults};
  // Shares everything with the fixture's raiser except the cache, which has had no update() and
  // holds only what the defaults stored.
  EditorWindowRaiser fresh{{workspace, ax, windows, restored, *jumpQueue, *channel, log, "/h"}};
  workspace.did.clear();
  // The result is checked without running the loop, so a raise by window number has to happen
  // within this call.
  fresh.raise("/h/alpha", EditorApp::vscode);
  EXPECT_EQ(workspace.did, std::vector<std::string>{"raise 101"});
  EXPECT_TRUE(log.contains("GP jump: matched wid=101 but no cached AX element → window raise"));
}

}  // namespace
}  // namespace gp::test
