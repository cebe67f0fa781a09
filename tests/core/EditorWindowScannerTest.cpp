// The editor-window scan: the live set from the window list, and when the
// slow accessibility reading runs.
#include <gtest/gtest.h>

#include "ServiceFakes.h"
#include "app/core/desktop/EditorWindowScanner.h"
#include "platform/foundation/ManualScheduler.h"

namespace gp {
namespace {

class EditorWindowScannerTest : public ::testing::Test {
 protected:
  EditorWindowScannerTest() {
    workspace.apps = {
        {10, "code", "Code", "", false, false},
        {11, "code", "Code (second)", "", false, false},
        {20, "windsurf", "Windsurf", "", false, false},
        {30, "org.example.other", "Other", "", false, true},
    };
    windows.list = {
        window(1, 10, 0), window(2, 10, 3) /* a panel above */, window(3, 11, 0),
        window(4, 20, 0), window(5, 30, 0),
    };
  }
  static WindowInfo window(std::uint32_t number, pid_t owner, int layer) {
    WindowInfo w;
    w.number = number;
    w.ownerPid = owner;
    w.layer = layer;
    return w;
  }

  ManualScheduler sched;
  test::FakeWorkspace workspace;
  test::FakeWindowList windows;
  test::FakeAccessibility ax;
  EditorWindowScanner scanner{windows, workspace, ax, sched.wallClock()};
};

TEST_F(EditorWindowScannerTest, TheScanDecisionFollowsChangesForcesAndTime) {
  EditorWindowScanner& s = scanner;
  const double t0 = 1000;
  EXPECT_TRUE(s.decide({1, 2}, false, t0)) << "the live set changed from empty";
  EXPECT_FALSE(s.decide({1, 2}, false, t0 + 9.9));
  EXPECT_TRUE(s.decide({1, 2}, false, t0 + 10)) << "10 s since the last full scan";
  EXPECT_TRUE(s.decide({1}, false, t0 + 11)) << "a window closed";
  EXPECT_FALSE(s.decide({1}, false, t0 + 12));
  EXPECT_TRUE(s.decide({1}, true, t0 + 13)) << "forced";
  EXPECT_FALSE(s.decide({1}, false, t0 + 22.9)) << "the forced scan restarted the 10 s";

  EXPECT_TRUE(s.takeForceScan()) << "the first scan is always forced";
  EXPECT_FALSE(s.takeForceScan());
  s.requestForceScan();
  EXPECT_TRUE(s.takeForceScan());
  EXPECT_FALSE(s.takeForceScan());
}

TEST_F(EditorWindowScannerTest, ScansTheFirstInstanceOfEachRunningEditor) {
  ax.addWindow(10, "main.cpp \u2014 alpha", 1);
  ax.addWindow(10, "", 7);                 // no title: skipped
  ax.addWindow(10, std::nullopt, 8);       // title unreadable: skipped
  ax.addWindow(10, "no number", std::nullopt);
  ax.addWindow(10, "zero", 0);
  ax.addWindow(11, "second instance", 3);  // not the first VS Code
  ax.addWindow(20, "beta", 4);

  auto first = scanner.scan();
  // One listing of the applications and one of the windows, however many
  // kinds of editor there are to look for.
  EXPECT_EQ(workspace.listings, 1);
  EXPECT_EQ(windows.options, std::vector<WindowList::Option>{WindowList::Option::All});
  EXPECT_EQ(first.live, (std::set<std::uint32_t>{1, 4})) << "layer 0 windows of noted editors only";
  ASSERT_EQ(first.seen.size(), 2u);
  EXPECT_EQ(first.seen[0].wid, 1u);
  EXPECT_EQ(first.seen[0].title, "main.cpp \u2014 alpha");
  EXPECT_EQ(first.seen[0].editor, EditorApp::vscode);
  EXPECT_EQ(first.seen[1].wid, 4u);
  EXPECT_EQ(first.seen[1].editor, EditorApp::windsurf);
  EXPECT_EQ(ax.timeouts.at(-10), EditorWindowScanner::kMessagingTimeout);

  // Nothing changed, nothing forced, under 10 s: accessibility is not asked.
  const int reads = ax.reads;
  sched.advance(5);
  auto second = scanner.scan();
  EXPECT_TRUE(second.seen.empty());
  EXPECT_EQ(second.live, first.live);
  EXPECT_EQ(ax.reads, reads);

  scanner.requestForceScan();  // an application was activated
  EXPECT_EQ(scanner.scan().seen.size(), 2u);
}

TEST_F(EditorWindowScannerTest, AnEditorThatFailsIsSkippedAlone) {
  ax.addWindow(10, "alpha", 1);
  ax.addWindow(20, "beta", 4);
  ax.windowsFail.insert(10);
  auto result = scanner.scan();
  ASSERT_EQ(result.seen.size(), 1u);
  EXPECT_EQ(result.seen[0].title, "beta");

  workspace.apps.clear();  // no editor runs
  auto none = scanner.scan();
  EXPECT_TRUE(none.live.empty());
  EXPECT_TRUE(none.seen.empty());
}

// Two maximised windows share one frame, so the tree numbers both as the
// front one; the list's titles tell them apart wherever they are unique.
TEST_F(EditorWindowScannerTest, TheListsOwnNumberWinsForATitleItNamesOnce) {
  auto titled = [](std::uint32_t number, pid_t owner, std::string title) {
    WindowInfo w = window(number, owner, 0);
    w.name = std::move(title);
    return w;
  };
  windows.list = {titled(1, 10, "a.c - alpha - Visual Studio Code"), titled(6, 10, "b.c - beta - Visual Studio Code"),
                  titled(7, 10, "Welcome - Visual Studio Code"), titled(8, 10, "Welcome - Visual Studio Code")};
  ax.addWindow(10, "a.c - alpha - Visual Studio Code", 1);
  ax.addWindow(10, "b.c - beta - Visual Studio Code", 1);
  ax.addWindow(10, "Welcome - Visual Studio Code", 7);
  ax.addWindow(10, "gamma - Visual Studio Code", 1);  // a title the list does not hold
  std::vector<std::pair<std::uint32_t, std::string>> seen;
  for (const ScannedWindow& w : scanner.scan().seen) seen.emplace_back(w.wid, w.title);
  EXPECT_EQ(seen, (std::vector<std::pair<std::uint32_t, std::string>>{
                      {1, "a.c - alpha - Visual Studio Code"},
                      {6, "b.c - beta - Visual Studio Code"},
                      {7, "Welcome - Visual Studio Code"},  // two in the list: the tree's number
                      {1, "gamma - Visual Studio Code"}}));
}

}  // namespace
}  // namespace gp
