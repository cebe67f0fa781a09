// The window list, desktops and workspace over a real manager and real
// xterms, read through the services as the app would.
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <thread>

#include "platform/ui/Panel.h"
#include "platform/ui/WindowStyle.h"
#include "tests/x11/DesktopServicesFixture.h"

namespace gp::x11test {
namespace {

// The entries of `list` for these windows, in the list's order.
std::vector<WindowInfo> only(const std::vector<WindowInfo>& list, const std::vector<uint32_t>& numbers) {
  std::vector<WindowInfo> out;
  for (const WindowInfo& w : list)
    if (std::find(numbers.begin(), numbers.end(), w.number) != numbers.end()) out.push_back(w);
  return out;
}

std::vector<uint32_t> numbersOf(const std::vector<WindowInfo>& list) {
  std::vector<uint32_t> out;
  for (const WindowInfo& w : list) out.push_back(w.number);
  return out;
}

class X11WindowListTest : public DesktopServicesTest {
 protected:
  void startXterms() {
    for (auto [title, x, y] : {std::tuple{"one", 20, 20}, {"two", 460, 20}, {"three", 20, 320}}) {
      auto t = clients->xterm(title, x, y, {"sleep", "600"});
      ASSERT_TRUE(t) << "xterm did not come up (scripts/setup installs it)";
      xterms.push_back(*t);
    }
    settle();
  }
  std::vector<uint32_t> windowsOfXterms() const {
    std::vector<uint32_t> out;
    for (const Xterm& t : xterms) out.push_back(t.window);
    return out;
  }
  std::vector<Xterm> xterms;
};

TEST_F(X11WindowListTest, MatchesTheXtermsAndTheirStacking) {
  startXterms();
  ASSERT_FALSE(HasFatalFailure());
  auto list = only(services->windowList()->windows(WindowList::Option::OnScreenOnly), windowsOfXterms());
  ASSERT_EQ(list.size(), 3u);
  const char* titles[] = {"one", "two", "three"};
  for (size_t i = 0; i < xterms.size(); ++i) {
    auto it = std::find_if(list.begin(), list.end(), [&](const WindowInfo& w) { return w.number == xterms[i].window; });
    ASSERT_NE(it, list.end());
    SCOPED_TRACE(titles[i]);
    EXPECT_EQ(it->ownerPid, xterms[i].pid);
    EXPECT_EQ(it->ownerName, "xterm");
    EXPECT_EQ(it->name, titles[i]);
    EXPECT_EQ(it->layer, 0);
    EXPECT_TRUE(it->onScreen);
    EXPECT_EQ(it->alpha, 1.0);
    // The frame the manager drew around it, decorations included.
    DisplayProbe::Frame f = managedFrame(xterms[i].window);
    EXPECT_EQ(it->bounds, (ScreenRect{double(f.x), double(f.y), double(f.width), double(f.height)}));
    EXPECT_GT(it->bounds.height, probe->frame(xterms[i].window)->height);
  }
  // The last one opened is in front; a raise brings the first forward.
  EXPECT_EQ(numbersOf(list), (std::vector<uint32_t>{xterms[2].window, xterms[1].window, xterms[0].window}));
  ASSERT_TRUE(services->workspace()->raiseWindow(xterms[0].window));
  ASSERT_TRUE(waitActive(xterms[0].window));
  ASSERT_TRUE(pumpUntil([&] {
    auto now = only(services->windowList()->windows(WindowList::Option::All), windowsOfXterms());
    return !now.empty() && now.front().number == xterms[0].window;
  }));
  EXPECT_FALSE(services->workspace()->raiseWindow(0x7ffffff));
}

TEST_F(X11WindowListTest, OurWindowsWithTheirLevels) {
  startXterms();
  ASSERT_FALSE(HasFatalFailure());
  // A managed floating panel and an override-redirect ring-like panel.
  Panel floating(*app, {100, 100, 200, 80}, windowstyle::kTitled);
  floating.setLevel(windowlevel::kFloating);
  floating.orderFront();
  Panel overlay(*app, {300, 300, 120, 60}, windowstyle::kBorderless | windowstyle::kNonactivatingPanel);
  overlay.setIgnoresMouseEvents(true);
  overlay.setLevel(windowlevel::kStatusBar);
  overlay.orderFront();
  settle();
  std::vector<uint32_t> ours = {floating.windowNumber(), overlay.windowNumber()};
  ASSERT_TRUE(pumpUntil([&] {
    return only(services->windowList()->windows(WindowList::Option::OnScreenOnly), ours).size() == 2;
  }));
  auto list = services->windowList()->windows(WindowList::Option::OnScreenOnly);
  auto mine = only(list, ours);
  EXPECT_EQ(numbersOf(mine), (std::vector<uint32_t>{overlay.windowNumber(), floating.windowNumber()}));
  EXPECT_EQ(mine[0].layer, windowlevel::kStatusBar);
  EXPECT_EQ(mine[1].layer, windowlevel::kFloating);
  for (const WindowInfo& w : mine) EXPECT_EQ(w.ownerPid, getpid());
  // Higher layers first: every xterm comes after our two.
  EXPECT_EQ(numbersOf(list).front(), overlay.windowNumber());
  EXPECT_EQ(list.back().layer, 0);
}

TEST_F(X11WindowListTest, DesktopsAsSpaces) {
  startXterms();
  ASSERT_FALSE(HasFatalFailure());
  Spaces& spaces = *services->spaces();
  auto displays = spaces.managedDisplaySpaces();
  ASSERT_TRUE(displays) << displays.error().message;
  ASSERT_EQ(displays->size(), 1u);
  const DisplaySpaces& main = displays->front();
  EXPECT_EQ(main.displayIdentifier, "Main");
  ASSERT_GE(main.spaces.size(), 2u);
  ASSERT_TRUE(main.currentSpace);
  EXPECT_EQ(main.currentSpace->id, 1u);

  // The third xterm goes to the second desktop.
  const uint32_t third = xterms[2].window;
  rootMessage(third, "_NET_WM_DESKTOP", {1, 2});
  ASSERT_TRUE(pumpUntil([&] { return probe->cardinals(third, "_NET_WM_DESKTOP") == std::vector<uint32_t>{1}; }));
  EXPECT_EQ(*spaces.spacesForWindow(third), (std::vector<std::uint64_t>{2}));
  EXPECT_EQ(*spaces.displayForWindow(third), "Main");
  EXPECT_TRUE(only(services->windowList()->windows(WindowList::Option::OnScreenOnly), {third}).empty());
  auto all = only(services->windowList()->windows(WindowList::Option::All), {third});
  ASSERT_EQ(all.size(), 1u);
  EXPECT_FALSE(all[0].onScreen);

  int changes = 0;
  Subscription watch = services->workspace()->observe(WorkspaceNotification::Kind::ActiveSpaceDidChange,
                                                      [&](const WorkspaceNotification&) { ++changes; });
  ASSERT_TRUE(spaces.setCurrentSpace("Main", 2));
  ASSERT_TRUE(pumpUntil([&] { return changes == 1; }));
  EXPECT_EQ(spaces.managedDisplaySpaces()->front().currentSpace->id, 2u);
  EXPECT_EQ(only(services->windowList()->windows(WindowList::Option::OnScreenOnly), {third}).size(), 1u);

  // A full-screen front window makes its desktop a full-screen Space.
  rootMessage(third, "_NET_WM_STATE", {1, probe->atom("_NET_WM_STATE_FULLSCREEN"), 0, 2});
  ASSERT_TRUE(pumpUntil([&] { return spaces.managedDisplaySpaces()->front().currentSpace->isFullscreen(); }));
  EXPECT_FALSE(spaces.managedDisplaySpaces()->front().spaces[0].isFullscreen());
  // The window list says so of the window itself.
  auto shown = only(services->windowList()->windows(WindowList::Option::OnScreenOnly), {third});
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_TRUE(shown[0].fullScreen);

  EXPECT_FALSE(spaces.setCurrentSpace("DP-1", 1));
  EXPECT_FALSE(spaces.setCurrentSpace("Main", 0));
  EXPECT_FALSE(spaces.setCurrentSpace("Main", 99));
  EXPECT_FALSE(spaces.spacesForWindow(0x7ffffff));
}

TEST_F(X11WindowListTest, TellsWhenWindowsGoFullScreenHideOrMove) {
  startXterms();
  ASSERT_FALSE(HasFatalFailure());
  const uint32_t front = xterms[2].window, middle = xterms[1].window;
  const uint32_t fullScreen = probe->atom("_NET_WM_STATE_FULLSCREEN");
  WindowList& windows = *services->windowList();
  int told = 0;
  Subscription watch = windows.watchChanges([&] { ++told; });
  ASSERT_TRUE(watch.isActive());
  const auto listed = [&](uint32_t w) { return only(windows.windows(WindowList::Option::OnScreenOnly), {w}); };
  // One window read alone, as whoever follows it reads it.
  const auto alone = [&](uint32_t w) { return windows.window(w); };
  const DisplayProbe::Frame before = managedFrame(middle);
  const DisplayProbe::Frame client = *probe->frame(middle);
  struct Case {
    const char* what;
    uint32_t window;
    std::function<void()> change;
    std::function<bool()> seen;  // the list shows it
  };
  const Case cases[] = {
      {"full screen", front, [&] { rootMessage(front, "_NET_WM_STATE", {1, fullScreen, 0, 2}); },
       [&] { return listed(front).size() == 1 && listed(front)[0].fullScreen; }},
      {"full screen no more", front, [&] { rootMessage(front, "_NET_WM_STATE", {0, fullScreen, 0, 2}); },
       [&] { return listed(front).size() == 1 && !listed(front)[0].fullScreen; }},
      {"minimised", front, [&] { rootMessage(front, "WM_CHANGE_STATE", {3}); }, [&] { return listed(front).empty(); }},
      {"raised", xterms[0].window, [&] { ASSERT_TRUE(services->workspace()->raiseWindow(xterms[0].window)); },
       [&] {
         auto now = windows.windows(WindowList::Option::OnScreenOnly);
         return !now.empty() && now.front().number == xterms[0].window;
       }},
      {"moved", middle, [&] { probe->configure(middle, client.x + 60, client.y + 40, client.width, client.height); },
       [&] {
         // Where the manager puts it by its gravity: somewhere else, as large.
         auto now = alone(middle);
         return now && now->bounds.x > before.x && now->bounds.y > before.y && now->bounds.width == before.width &&
                now->bounds.height == before.height;
       }},
      {"resized", middle, [&] { probe->configure(middle, client.x + 60, client.y + 40, client.width - 50, client.height - 30); },
       [&] {
         auto now = alone(middle);
         // The manager keeps to the terminal's character cells: smaller, near enough.
         return now && now->bounds.x > before.x && now->bounds.width < before.width &&
                now->bounds.height < before.height;
       }},
      {"sent to another desktop", middle, [&] { rootMessage(middle, "_NET_WM_DESKTOP", {1, 2}); },
       [&] { return alone(middle) && !alone(middle)->onScreen; }},
      {"another desktop shown", middle, [&] { ASSERT_TRUE(services->spaces()->setCurrentSpace("Main", 2)); },
       [&] { return listed(xterms[0].window).empty() && alone(middle) && alone(middle)->onScreen; }},
      {"closed", middle, [&] { probe->sendDeleteRequest(middle); }, [&] { return !alone(middle); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    told = 0;
    c.change();
    ASSERT_TRUE(pumpUntil([&] { return told > 0; }));
    ASSERT_TRUE(pumpUntil(c.seen));
    // Alone, the window is what the whole list says of it. The manager may
    // still be placing it (a window leaving full screen gets its old frame
    // back in steps), so the two reads are compared once it holds still.
    std::optional<WindowInfo> expected;
    const auto agree = [&] {
      const auto all = only(windows.windows(WindowList::Option::All), {c.window});
      expected = all.empty() ? std::nullopt : std::optional<WindowInfo>(all.front());
      return alone(c.window) == expected;
    };
    EXPECT_TRUE(pumpUntil(agree)) << "alone and in the list, the window differs";
    EXPECT_EQ(alone(c.window), expected);
  }
  // Neither a manager's frame nor a window that never was is a listed window.
  EXPECT_EQ(alone(*probe->parent(xterms[0].window)), std::nullopt);
  EXPECT_EQ(alone(0x7ffffff), std::nullopt);

  // Ended, it is told no more (a second watch hears the change).
  watch.cancel();
  told = 0;
  int other = 0;
  Subscription second = services->windowList()->watchChanges([&] { ++other; });
  ASSERT_TRUE(services->spaces()->setCurrentSpace("Main", 1));
  ASSERT_TRUE(pumpUntil([&] { return other > 0; }));
  EXPECT_EQ(told, 0);
}

TEST_F(X11WindowListTest, WorkspaceApplicationsAndActivation) {
  startXterms();
  ASSERT_FALSE(HasFatalFailure());
  Workspace& workspace = *services->workspace();
  auto apps = workspace.runningApplications();
  std::vector<pid_t> pids;
  for (const RunningApplication& a : apps) pids.push_back(a.pid);
  // In launch order.
  EXPECT_EQ(pids, (std::vector<pid_t>{xterms[0].pid, xterms[1].pid, xterms[2].pid}));
  EXPECT_EQ(apps[0].name, "xterm");
  EXPECT_EQ(apps[0].desktopId, "com.example.terminal");
  EXPECT_EQ(apps[0].executablePath, "/usr/bin/xterm");
  ASSERT_TRUE(waitActive(xterms[2].window));
  EXPECT_EQ(workspace.frontmostApplication()->pid, xterms[2].pid);

  std::vector<pid_t> activated;
  Subscription watch = workspace.observe(WorkspaceNotification::Kind::DidActivateApplication,
                                         [&](const WorkspaceNotification& n) {
                                           if (n.application) activated.push_back(n.application->pid);
                                         });
  ASSERT_TRUE(workspace.activate(xterms[0].pid, ActivateIgnoringOtherApps));
  ASSERT_TRUE(waitActive(xterms[0].window));
  ASSERT_TRUE(pumpUntil([&] { return !activated.empty(); }));
  EXPECT_EQ(activated, (std::vector<pid_t>{xterms[0].pid}));
  EXPECT_TRUE(workspace.application(xterms[0].pid)->active);
  auto missing = workspace.activate(999999, 0);
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().code, ESRCH);
  EXPECT_FALSE(workspace.application(999999));

  // A launch and an end among the window owners.
  std::vector<pid_t> launched, ended;
  Subscription l = workspace.observe(WorkspaceNotification::Kind::DidLaunchApplication,
                                     [&](const WorkspaceNotification& n) { launched.push_back(n.application->pid); });
  Subscription e = workspace.observe(WorkspaceNotification::Kind::DidTerminateApplication,
                                     [&](const WorkspaceNotification& n) { ended.push_back(n.application->pid); });
  auto fourth = clients->xterm("four", 460, 320, {"sleep", "600"});
  ASSERT_TRUE(fourth);
  ASSERT_TRUE(pumpUntil([&] { return !launched.empty(); }));
  EXPECT_EQ(launched, (std::vector<pid_t>{fourth->pid}));
  kill(fourth->pid, SIGTERM);
  ASSERT_TRUE(pumpUntil([&] { return !ended.empty(); }));
  EXPECT_EQ(ended, (std::vector<pid_t>{fourth->pid}));
}

// A turn of shared reads (a scan, a publish): the list, the workspace and
// the desktops ask the display once. A read on another thread and a raise
// through the services read again, and the next turn sees a window opened
// during this one.
TEST_F(X11WindowListTest, ATurnReadsTheDisplayOnce) {
  startXterms();
  ASSERT_FALSE(HasFatalFailure());
  WindowList& list = *services->windowList();
  Workspace& workspace = *services->workspace();
  const std::vector<uint32_t> stacked{xterms[2].window, xterms[1].window, xterms[0].window};
  const std::int64_t start = services->windowListReadings();
  std::optional<Xterm> fourth;
  {
    const Subscription turn = list.shareReads();
    ASSERT_TRUE(turn.isActive());
    EXPECT_EQ(numbersOf(only(list.windows(WindowList::Option::All), windowsOfXterms())), stacked);
    EXPECT_EQ(workspace.runningApplications().size(), 3u);
    EXPECT_EQ(workspace.application(xterms[1].pid)->pid, xterms[1].pid);
    ASSERT_TRUE(waitActive(xterms[2].window));
    EXPECT_EQ(workspace.frontmostApplication()->pid, xterms[2].pid);
    EXPECT_TRUE(services->spaces()->managedDisplaySpaces());
    EXPECT_EQ(numbersOf(only(list.windows(WindowList::Option::OnScreenOnly), windowsOfXterms())), stacked);
    EXPECT_EQ(services->windowListReadings(), start + 1);

    // A fourth xterm: this turn keeps its reading, another thread sees it.
    fourth = clients->xterm("four", 460, 320, {"sleep", "600"});
    ASSERT_TRUE(fourth);
    settle();
    EXPECT_TRUE(only(list.windows(WindowList::Option::All), {fourth->window}).empty());
    std::vector<WindowInfo> elsewhere;
    std::thread([&] { elsewhere = list.windows(WindowList::Option::All); }).join();
    EXPECT_EQ(only(elsewhere, {fourth->window}).size(), 1u);
    EXPECT_EQ(services->windowListReadings(), start + 2);

    // A raise: the turn reads again, once, and sees the new window too.
    ASSERT_TRUE(workspace.raiseWindow(xterms[0].window));
    ASSERT_TRUE(waitActive(xterms[0].window));
    EXPECT_EQ(workspace.frontmostApplication()->pid, xterms[0].pid);
    EXPECT_EQ(only(list.windows(WindowList::Option::All), {fourth->window}).size(), 1u);
    EXPECT_EQ(workspace.runningApplications().size(), 4u);
    EXPECT_EQ(services->windowListReadings(), start + 3);
  }
  // Outside a turn every read reads; the next turn reads once more.
  (void)list.windows(WindowList::Option::All);
  EXPECT_EQ(services->windowListReadings(), start + 4);
  const Subscription next = list.shareReads();
  EXPECT_EQ(workspace.runningApplications().size(), 4u);
  EXPECT_EQ(only(list.windows(WindowList::Option::All), {fourth->window}).size(), 1u);
  EXPECT_EQ(services->windowListReadings(), start + 5);
}

}  // namespace
}  // namespace gp::x11test

namespace gp::x11test {
namespace {

// Titles as old clients set them: the window's WM_NAME alone, in Latin-1
// or compound text, with an escape sequence in it.
TEST_F(X11WindowListTest, OldStyleTitlesAreDecodedWithoutControls) {
  auto t = clients->xterm("plain", 20, 20, {"sleep", "600"});
  ASSERT_TRUE(t) << "xterm did not come up (scripts/setup installs it)";
  xcb_connection_t* c = probe->c();
  auto setName = [&](xcb_atom_t type, const std::string& bytes) {
    xcb_delete_property(c, t->window, probe->atom("_NET_WM_NAME"));
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, t->window, XCB_ATOM_WM_NAME, type, 8,
                        static_cast<uint32_t>(bytes.size()), bytes.data());
    probe->sync();
  };
  auto listed = [&]() -> std::string {
    for (const WindowInfo& w : services->windowList()->windows(WindowList::Option::All))
      if (w.number == t->window) return w.name;
    return "(not listed)";
  };
  setName(XCB_ATOM_STRING, "caf\xE9\x1B]0;x\x07 \xBB tail");
  EXPECT_EQ(listed(), "café]0;x » tail");
  setName(probe->atom("COMPOUND_TEXT"), "\x1B-L\xBF\xE0\xD8\xD2\xD5\xE2\x1B-A \x1B%G\xE4\xB8\xAD\x1B%@\n\xE9");
  EXPECT_EQ(listed(), "Привет 中 é");
}

}  // namespace
}  // namespace gp::x11test
