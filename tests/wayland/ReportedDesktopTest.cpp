// A compositor-side script's report as the app reads it: what a report must
// hold, what makes it refused whole, and the window list, Spaces and
// workspace built over the last one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/foundation/RecordingSystemLog.h"
#include "platform/foundation/Text.h"
#include "platform/wayland/reported/ReportedDesktopFeed.h"

namespace gp::wayland {
namespace {

// Records what the services ask the compositor for.
class RecordedCommands final : public DesktopCommands {
 public:
  // A command is only noted down and changes no desktop, so in these tests the desktop changes
  // only when a new report is handed to take().
  void activateWindow(const std::string& id) override { activated.push_back(id); }
  void showDesktop(int desktop) override { shown.push_back(desktop); }
  std::vector<std::string> activated;
  std::vector<int> shown;
};

// Two terminals on desktop 1 (one native, one X11, the X11 one in front and
// focused), a minimised editor on desktop 2, a panel on every desktop.
const char* kDesk = R"J({"current": 1, "desktops": 2, "windows": [
  {"id": "foot", "pid": 100, "x": 10, "y": 20, "width": 800, "height": 600, "title": "~ (foot)", "app": "foot",
   "desktop": 1, "x11": false, "active": false, "stacking": 3},
  {"id": "xterm", "pid": 200, "x": 50.5, "y": 60, "width": 640, "height": 480, "title": "xterm", "app": "XTerm",
   "desktop": 1, "x11": true, "active": true, "stacking": 5},
  {"id": "editor", "pid": 300, "x": 0, "y": 0, "width": 1000, "height": 700, "title": "code", "desktop": 2,
   "minimized": true, "fullscreen": true, "stacking": 1},
  {"id": "panel", "pid": 400, "x": 0, "y": 0, "width": 1600, "height": 30, "desktop": -1, "normal": false,
   "stacking": 9}]})J";

// The feed's initialiser uses `commands` and the address of `log`, so both stand before it:
// members are built in this order and destroyed in reverse, which keeps the log alive as long as
// the feed.
struct Fixture {
  std::shared_ptr<RecordedCommands> commands = std::make_shared<RecordedCommands>();
  RecordingSystemLog log;
  ReportedDesktopFeed feed{{commands, nullptr, nullptr, &log, "the test script"}};
};

TEST(ReportedDesktopTest, AReportGivesEveryWindowFrontToBack) {
  auto desk = parseReportedDesktop(kDesk);
  ASSERT_TRUE(desk) << desk.error().message;
  EXPECT_EQ(desk->current, 1);
  EXPECT_EQ(desk->desktops, 2);
  std::vector<std::string> order;
  for (const auto& w : desk->windows) order.push_back(w.id);
  // The report lists foot first; the order comes from "stacking", highest first: 9, 5, 3, 1.
  EXPECT_EQ(order, (std::vector<std::string>{"panel", "xterm", "foot", "editor"}));
  const ReportedWindow* xterm = desk->find("xterm");
  ASSERT_NE(xterm, nullptr);
  EXPECT_EQ(xterm->pid, 200);
  // The half pixel in x must survive the parse, so the frame is not rounded to whole numbers.
  EXPECT_EQ(xterm->frame, (ScreenRect{50.5, 60, 640, 480}));
  EXPECT_TRUE(xterm->x11);
  EXPECT_FALSE(desk->find("foot")->x11);
  EXPECT_EQ(desk->find("panel")->desktop, 0);  // KWin's -1: every desktop
  EXPECT_TRUE(desk->find("editor")->fullScreen);
  EXPECT_FALSE(xterm->fullScreen);
  // This compares addresses: activeWindow() and find() must both point at the same entry of the
  // report's own list, not at copies.
  EXPECT_EQ(desk->activeWindow(), xterm);
}

TEST(ReportedDesktopTest, ABadReportIsRefusedWhole) {
  const std::string tooLong(kMaxReportBytes + 1, ' ');
  std::string manyWindows = R"({"windows": [)";
  // The `<=` makes one window more than the limit. Each gets an id of its own, w0, w1 and so on,
  // so the rule against a window listed twice cannot be what refuses the report.
  for (std::size_t i = 0; i <= kMaxReportedWindows; ++i) {
    manyWindows += (i ? "," : "") + std::string(R"({"id": "w)") + std::to_string(i) +
                   R"(", "x": 0, "y": 0, "width": 1, "height": 1})";
  }
  manyWindows += "]}";
  struct Case {
    const char* what;
    std::string json;
  };
  // A row with a bad window field leaves the window's other required fields well formed, so that
  // the refusal comes from the field named. The two count rows each ask for desktop 3 of 2.
  const Case cases[] = {
      {"not JSON", "{"},
      {"not an object", "[]"},
      {"no window list", R"({"current": 1})"},
      {"a window that is not an object", R"({"windows": [1]})"},
      {"a window without an id", R"({"windows": [{"x": 0, "y": 0, "width": 1, "height": 1}]})"},
      {"an empty id", R"({"windows": [{"id": "", "x": 0, "y": 0, "width": 1, "height": 1}]})"},
      {"a window without a frame", R"({"windows": [{"id": "a"}]})"},
      {"a negative width", R"({"windows": [{"id": "a", "x": 0, "y": 0, "width": -1, "height": 1}]})"},
      {"a far-off position", R"({"windows": [{"id": "a", "x": 1e300, "y": 0, "width": 1, "height": 1}]})"},
      {"a negative pid", R"({"windows": [{"id": "a", "pid": -5, "x": 0, "y": 0, "width": 1, "height": 1}]})"},
      {"a fractional pid", R"({"windows": [{"id": "a", "pid": 1.5, "x": 0, "y": 0, "width": 1, "height": 1}]})"},
      {"a title that is a number", R"({"windows": [{"id": "a", "title": 5, "x": 0, "y": 0, "width": 1, "height": 1}]})"},
      {"a desktop past the count",
       R"({"desktops": 2, "windows": [{"id": "a", "desktop": 3, "x": 0, "y": 0, "width": 1, "height": 1}]})"},
      {"the current desktop past the count", R"({"desktops": 2, "current": 3, "windows": []})"},
      {"no desktops", R"({"desktops": 0, "windows": []})"},
      {"a window twice",
       R"({"windows": [{"id": "a", "x": 0, "y": 0, "width": 1, "height": 1}, {"id": "a", "x": 0, "y": 0, "width": 1, "height": 1}]})"},
      {"too long", tooLong},
      {"too many windows", manyWindows},
  };
  for (const Case& c : cases) {
    // The cases share one expectation, so the trace is what tells which of them failed.
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(parseReportedDesktop(c.json));
  }
}

TEST(ReportedDesktopTest, TextIsBoundedAndNeverCutInsideACharacter) {
  std::string title;
  for (int i = 0; i < 500; ++i) title += "\u20ac";  // three bytes each: 1024 falls inside one
  auto desk = parseReportedDesktop(R"({"windows": [{"id": "a", "x": 0, "y": 0, "width": 1, "height": 1, "title": ")" +
                                   title + R"("}]})");
  ASSERT_TRUE(desk) << desk.error().message;
  const std::string& kept = desk->windows[0].title;
  // A cut may land on either side of the limit: 341 characters make 1023 bytes and 342 make 1026,
  // and both are within three bytes of 1024.
  EXPECT_LE(kept.size(), kMaxReportedText + 3);
  EXPECT_GT(kept.size(), kMaxReportedText - 3);
  // Repair would alter a character cut in half, so text that comes back the same has none.
  EXPECT_EQ(text::repairUtf8(kept), kept) << "valid UTF-8";
}

TEST(ReportedDesktopTest, TheWindowListKeepsNumbersAcrossReportsAndFiltersWhatIsNotShown) {
  Fixture f;
  ASSERT_TRUE(f.feed.take(kDesk, 0));
  auto all = f.feed.windowList()->windows(WindowList::Option::All);
  ASSERT_EQ(all.size(), 4u);
  EXPECT_EQ(all[0].ownerPid, 400);  // the panel lies above
  EXPECT_GT(all[0].layer, 0);
  EXPECT_EQ(all[1].name, "xterm");
  EXPECT_EQ(all[1].layer, 0);
  EXPECT_EQ(all[1].bounds, (ScreenRect{50.5, 60, 640, 480}));
  // The numbers are noted while xterm is second and foot third from the front; the next report is
  // checked against them.
  const std::uint32_t xtermNumber = all[1].number;
  const std::uint32_t footNumber = all[2].number;

  auto shown = f.feed.windowList()->windows(WindowList::Option::OnScreenOnly);
  std::vector<pid_t> pids;
  for (const auto& w : shown) pids.push_back(w.ownerPid);
  EXPECT_EQ(pids, (std::vector<pid_t>{400, 200, 100}));  // the minimised editor is not on screen

  // The xterm goes, a new window comes: the foot keeps its number, the new
  // one never gets the xterm's.
  ASSERT_TRUE(f.feed.take(R"({"windows": [
      {"id": "foot", "pid": 100, "x": 0, "y": 0, "width": 1, "height": 1},
      {"id": "new", "pid": 500, "x": 0, "y": 0, "width": 1, "height": 1}]})", 1));
  auto after = f.feed.windowList()->windows(WindowList::Option::All);
  ASSERT_EQ(after.size(), 2u);
  // The second report gives no stacking, so the windows are told apart by process and not by their
  // place in the list.
  for (const auto& w : after) {
    if (w.ownerPid == 100) {
      EXPECT_EQ(w.number, footNumber);
    }
    if (w.ownerPid == 500) {
      EXPECT_NE(w.number, xtermNumber);
      EXPECT_NE(w.number, footNumber);
    }
  }
  // The number of a window that has gone must not raise whichever window came after it.
  EXPECT_FALSE(f.feed.workspace()->raiseWindow(xtermNumber));
}

TEST(ReportedDesktopTest, ARefusedReportKeepsTheLastOneAndIsLoggedOnceAMinute) {
  Fixture f;
  ASSERT_TRUE(f.feed.take(kDesk, 0));
  // The second argument is the time in seconds, so the test moves the clock itself. The refusals
  // at 1 and 2 fall within one interval and share a single log line.
  EXPECT_FALSE(f.feed.take("{", 1));
  EXPECT_FALSE(f.feed.take("[]", 2));
  // The four windows of the report taken at 0 are still listed after both refusals.
  EXPECT_EQ(f.feed.windowList()->windows(WindowList::Option::All).size(), 4u);
  EXPECT_EQ(f.log.lines().size(), 1u);
  // The first line was logged at 1, so by now more than the whole interval has passed and a
  // refusal is logged again.
  EXPECT_FALSE(f.feed.take("{", 2 + ReportedDesktopFeed::kRefusalLogSeconds));
  ASSERT_EQ(f.log.lines().size(), 2u);
  EXPECT_NE(f.log.lines()[0].find("the test script"), std::string::npos);
}

TEST(ReportedDesktopTest, TheWindowListTellsEachReportThatChangesTheDesktop) {
  Fixture f;
  int told = 0;
  Subscription watch = f.feed.windowList()->watchChanges([&] { ++told; });
  ASSERT_TRUE(watch.isActive());
  ASSERT_TRUE(f.feed.take(kDesk, 0));
  EXPECT_EQ(told, 1);
  // Only the time differs from the report before, and time alone is no change.
  ASSERT_TRUE(f.feed.take(kDesk, 1));
  EXPECT_EQ(told, 1) << "the same desktop again";
  EXPECT_FALSE(f.feed.take("{", 2));
  EXPECT_EQ(told, 1) << "a refused report changes nothing";
  std::string nowOnTwo = kDesk;
  // The text replaced, quotes and digit included, is 12 characters long.
  nowOnTwo.replace(nowOnTwo.find(R"("current": 1)"), 12, R"("current": 2)");
  ASSERT_TRUE(f.feed.take(nowOnTwo, 3));
  EXPECT_EQ(told, 2);
  watch.cancel();
  // This moves the current desktop from 2 back to 1, a change that a live watch would have counted
  // as the third.
  ASSERT_TRUE(f.feed.take(kDesk, 4));
  EXPECT_EQ(told, 2);
}

TEST(ReportedDesktopTest, SpacesAreTheDesktopsAndSwitchingAsksTheCompositor) {
  Fixture f;
  EXPECT_FALSE(f.feed.spaces()->managedDisplaySpaces());  // nothing reported yet
  ASSERT_TRUE(f.feed.take(kDesk, 0));
  auto displays = f.feed.spaces()->managedDisplaySpaces();
  ASSERT_TRUE(displays);
  ASSERT_EQ(displays->size(), 1u);
  EXPECT_EQ((*displays)[0].spaces.size(), 2u);
  // A Space's id is the number of its desktop, which is why the checks below use 1 and 2 directly.
  EXPECT_EQ((*displays)[0].currentSpace->id, 1u);

  auto all = f.feed.windowList()->windows(WindowList::Option::All);
  auto numberOf = [&](pid_t pid) {
    for (const auto& w : all)
      if (w.ownerPid == pid) return w.number;
    // The lambda's return type is deduced, so this has to be unsigned like the window number; a
    // plain 0 would not compile.
    return 0u;
  };
  EXPECT_EQ(*f.feed.spaces()->spacesForWindow(numberOf(300)), (std::vector<std::uint64_t>{2}));
  // The panel's desktop -1 is spread out into each desktop there is, here 1 and 2.
  EXPECT_EQ(*f.feed.spaces()->spacesForWindow(numberOf(400)), (std::vector<std::uint64_t>{1, 2}));
  EXPECT_EQ(*f.feed.spaces()->displayForWindow(numberOf(100)), kReportedDisplay);
  // An unknown window gives no value at all, which differs from a window with an empty list of
  // Spaces.
  EXPECT_FALSE(f.feed.spaces()->spacesForWindow(9999));

  EXPECT_TRUE(f.feed.spaces()->setCurrentSpace(kReportedDisplay, 2));
  EXPECT_FALSE(f.feed.spaces()->setCurrentSpace(kReportedDisplay, 3));
  EXPECT_FALSE(f.feed.spaces()->setCurrentSpace("HDMI-1", 1));
  // Of the three requests only the first reached the compositor: desktop 3 is past the count of 2,
  // and HDMI-1 is not the name of the reported display.
  EXPECT_EQ(f.commands->shown, (std::vector<int>{2}));
}

TEST(ReportedDesktopTest, TheWorkspaceActivatesThroughTheCompositorAndHearsChanges) {
  Fixture f;
  ASSERT_TRUE(f.feed.take(kDesk, 0));
  auto& workspace = *f.feed.workspace();
  std::vector<pid_t> pids;
  for (const auto& app : workspace.runningApplications()) pids.push_back(app.pid);
  // Applications are not listed front to back as windows are, or 200 would come before 100.
  EXPECT_EQ(pids, (std::vector<pid_t>{100, 200, 300}));  // the panel is no application
  ASSERT_TRUE(workspace.frontmostApplication());
  EXPECT_EQ(workspace.frontmostApplication()->pid, 200);

  ASSERT_TRUE(workspace.activate(100, 0));
  EXPECT_FALSE(workspace.activate(4242, 0));
  auto list = f.feed.windowList()->windows(WindowList::Option::All);
  // The panel is at index 0, so index 1 is the xterm.
  ASSERT_TRUE(workspace.raiseWindow(list[1].number));
  // A process id is turned into the window id the compositor knows, 100 into "foot". The unknown
  // process 4242 left no command behind.
  EXPECT_EQ(f.commands->activated, (std::vector<std::string>{"foot", "xterm"}));
  EXPECT_FALSE(workspace.openURL("https://example.org"));  // nothing here opens URLs

  // The observers below hold a reference to this list, so it is declared before them and destroyed
  // after them.
  std::vector<std::string> heard;
  auto activated = workspace.observe(WorkspaceNotification::Kind::DidActivateApplication,
                                     [&](const WorkspaceNotification& n) { heard.push_back("front " + std::to_string(n.application->pid)); });
  auto space = workspace.observe(WorkspaceNotification::Kind::ActiveSpaceDidChange,
                                 [&](const WorkspaceNotification&) { heard.push_back("space"); });
  auto ended = workspace.observe(WorkspaceNotification::Kind::DidTerminateApplication,
                                 [&](const WorkspaceNotification& n) { heard.push_back("ended " + std::to_string(n.application->pid)); });
  // The foot comes to the front on desktop 2; the editor and xterm are gone.
  ASSERT_TRUE(f.feed.take(R"({"current": 2, "desktops": 2, "windows": [
      {"id": "foot", "pid": 100, "x": 0, "y": 0, "width": 1, "height": 1, "desktop": 2, "active": true}]})", 1));
  // The order is part of the check: endings are heard first, then the change of Space, then the
  // new front application, so a listener told of the new front has already heard who left.
  EXPECT_EQ(heard, (std::vector<std::string>{"ended 200", "ended 300", "space", "front 100"}));
  space.cancel();
  heard.clear();
  ASSERT_TRUE(f.feed.take(R"({"current": 1, "desktops": 2, "windows": []})", 2));
  // The current desktop also went from 2 to 1, but that observer was cancelled. No window is
  // active, so no front application is announced either.
  EXPECT_EQ(heard, (std::vector<std::string>{"ended 100"}));
}

}  // namespace
}  // namespace gp::wayland
