// Window rings on a desktop whose terminals have no accessibility tree: the
// window is found from the window list (the one showing the session's
// terminal, else by id, else the application's front one) and followed by
// its number, whichever window has the focus.
#include <gtest/gtest.h>

#include "FocusRingFixture.h"
#include "app/focusring/RingWindows.h"

namespace gp {
namespace {

using test::FocusRingFixture;

// The desktop's window list, counting every read of it.
class CountingWindowList final : public WindowList {
 public:
  explicit CountingWindowList(std::shared_ptr<WindowList> list) : list_(std::move(list)) {}
  std::vector<WindowInfo> windows(Option option) const override {
    ++reads;
    return list_->windows(option);
  }
  std::optional<WindowInfo> window(std::uint32_t number) const override {
    ++reads;
    return list_->window(number);
  }
  Subscription watchChanges(std::function<void()> fn) const override { return list_->watchChanges(std::move(fn)); }
  mutable int reads = 0;

 private:
  std::shared_ptr<WindowList> list_;
};

class RingWindowsTest : public FocusRingFixture {
 protected:
  void SetUp() override { loadScene("window-apps.json"); }
  // pts5 shows in the Terminal's back window 51, pts6 in a window that is
  // gone; no other terminal has a window.
  std::shared_ptr<WindowListRingWindows> listWindows() {
    return std::make_shared<WindowListRingWindows>(*services.windowList, [this](const std::string& terminal) {
      looked.push_back(terminal);
      if (terminal == "pts5") return std::uint32_t{51};
      if (terminal == "pts6") return std::uint32_t{99};
      return std::uint32_t{0};
    });
  }
  std::vector<std::string> looked;
};

TEST_F(RingWindowsTest, TheWindowIsTheTerminalsElseTheOneNamedElseTheApplicationsFront) {
  const ScreenRect front{100, 100, 800, 500}, back{200, 150, 800, 500};
  struct Case {
    const char* what;
    RingWindowTarget target;
    std::optional<RingWindow> found;
  } cases[] = {
      {"the window showing the terminal, not the front one", {700, std::nullopt, "pts5"}, RingWindow{back, 700, 51}},
      {"the terminal wins over a window named", {700, 50u, "pts5"}, RingWindow{back, 700, 51}},
      {"a terminal no window shows: none rather than another window", {700, std::nullopt, "pts9"}, std::nullopt},
      {"a terminal whose window just went", {700, std::nullopt, "pts6"}, std::nullopt},
      {"no terminal: the window named", {700, 51u, ""}, RingWindow{back, 700, 51}},
      {"no terminal, a window gone: the front one", {700, 99u, ""}, RingWindow{front, 700, 50}},
      {"an application without windows", {800, std::nullopt, ""}, std::nullopt},
  };
  auto windows = listWindows();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto found = windows->find(c.target);
    ASSERT_EQ(found.has_value(), c.found.has_value());
    if (!found) continue;
    EXPECT_EQ(found->axRect, c.found->axRect);
    EXPECT_EQ(found->app, c.found->app);
    EXPECT_EQ(found->number, c.found->number);
  }
  // The front window minimised: the one still on screen.
  ASSERT_TRUE(desktop->setWindowMinimized(50, true).ok());
  auto onScreen = windows->find({700, std::nullopt, ""});
  ASSERT_TRUE(onScreen);
  EXPECT_EQ(onScreen->number, 51u);

  // Followed by its number: where it is now, none once it is gone.
  ASSERT_TRUE(desktop->setWindowBounds(51, {240, 170, 700, 400}).ok());
  EXPECT_EQ(windows->follow({back, 700, 51}), (ScreenRect{240, 170, 700, 400}));
  EXPECT_EQ(windows->follow({back, 700, 99}), std::nullopt);
  EXPECT_EQ(windows->follow({back, 700, 0}), std::nullopt);
}

TEST_F(RingWindowsTest, AnEditorWithoutATreeGetsItsWindowRungAtTheThirdTryAndTheLogSaysWhyOnce) {
  makeRing(listWindows());
  desktop->setTrusted(false);  // no tree can be read: no pane can be found
  auto r = paneRing(100);
  r.editorPid = 700;
  for (int jump = 0; jump < 2; ++jump) {
    SCOPED_TRACE(jump);
    report("100:1");  // the extension names the shell all the same
    const double start = sched.now();
    ring->highlight(r);
    runTo(start, 0.239);
    EXPECT_FALSE(ring->isShown());
    runTo(start, 0.24);
    ASSERT_TRUE(ring->isShown()) << "the third try rings the window";
    // The front window from the window list, grown by the pane pads, anchored by its number.
    EXPECT_EQ(display->current()->ringRect, paneRingRect({100, 100, 800, 500}));
    EXPECT_EQ(display->current()->anchorWindowNumber, 50u);
    ring->dismiss();
    sched.advance(1);
  }
  int said = 0;
  for (const std::string& line : log.lines()) said += line.find("shows no accessibility tree") != std::string::npos;
  EXPECT_EQ(said, 1);

  // With the tree readable again, a pane wait waits for its pane as before.
  desktop->setTrusted(true);
  report("100:1");
  ring->highlight(r);
  sched.advance(1);
  EXPECT_FALSE(ring->isShown()) << "a window with a tree but no such pane gets no ring";
}

TEST_F(RingWindowsTest, ARingAroundATerminalsWindowStaysAboveItAndFollowsIt) {
  makeRing(listWindows());
  TerminalFocusRing::WindowRing r{.appPid = 700, .desktopId = "terminal", .status = SessionStatus::needs,
                                  .pad = TerminalFocusRing::kTermWinPad};
  r.terminal = "pts5";
  ring->highlightWindow(r);
  sched.runUntilIdle();
  ASSERT_TRUE(ring->isShown());
  EXPECT_EQ(looked, (std::vector<std::string>{"pts5"}));
  // Window 51 at (200, 150) on the 900-point display, grown by 4 points.
  EXPECT_EQ(display->current()->ringRect, (ScreenRect{196, 246, 808, 508}));
  EXPECT_EQ(display->current()->anchorWindowNumber, 51u);
  EXPECT_EQ(ring->shown().anchorWindowNumber, 51u);

  // The focused window (50) moves: nothing; the ringed one moves: the ring
  // goes with it at the next tick, still above it.
  const double start = sched.now();
  ASSERT_TRUE(desktop->setWindowBounds(50, {120, 100, 800, 500}).ok());
  runTo(start, 0.2);
  EXPECT_TRUE(display->moves().empty());
  ASSERT_TRUE(desktop->setWindowBounds(51, {260, 150, 800, 500}).ok());
  runTo(start, 0.4);
  ASSERT_EQ(display->moves().size(), 1u);
  EXPECT_EQ(display->moves().back(), (ScreenRect{256, 246, 808, 508}));
  EXPECT_EQ(ring->shown().anchorWindowNumber, 51u);
  EXPECT_EQ(looked.size(), 1u) << "the terminal is looked up once, by the wait";

  // A terminal no window shows gets no ring: the wait gives up.
  looked.clear();
  r.terminal = "pts9";
  ring->highlightWindow(r);
  sched.advance(2);
  EXPECT_FALSE(ring->isShown());
  EXPECT_EQ(looked.size(), 4u) << "four tries";
}

TEST_F(RingWindowsTest, AWindowRingReadsTheListOnlyAsItChangesAndFollowsItsWindowAnywhere) {
  // Two desktops, the first shown; the ring's services read through a counter.
  sim::Display screen;
  screen.frame = {0, 0, 1440, 900};
  screen.spaces = {{.id = 1}, {.id = 2}};
  screen.currentSpace = 1;
  ASSERT_TRUE(desktop->setDisplays({screen}).ok());
  for (std::uint32_t w : {40u, 50u, 51u}) ASSERT_TRUE(desktop->moveWindowToSpace(w, 1).ok());
  auto counting = std::make_shared<CountingWindowList>(services.windowList);
  services.windowList = counting;
  makeRing(std::make_shared<WindowListRingWindows>(*counting, [](const std::string&) { return std::uint32_t{51}; }));
  TerminalFocusRing::WindowRing r{.appPid = 700, .desktopId = "terminal", .status = SessionStatus::needs,
                                  .pad = TerminalFocusRing::kTermWinPad};
  r.terminal = "pts5";
  r.caption = {"app", "fix the build"};
  settings.setCaptionDuration(AppSettings::CaptionDuration::forever);
  ASSERT_TRUE(desktop->setFrontmost(700).ok());
  ring->highlightWindow(r);
  sched.advance(0.5);
  ASSERT_TRUE(ring->isShown());
  ASSERT_TRUE(display->visible());
  EXPECT_EQ(display->current()->ringRect, (ScreenRect{196, 246, 808, 508}));

  sched.advance(1);  // past the caption's grace, which is looked at once more
  counting->reads = 0;
  sched.advance(5);
  EXPECT_EQ(counting->reads, 0) << "nothing changed: nothing read, where a poll read 25 times";

  struct Case {
    const char* what;
    std::function<Expected<void>()> change;
    std::function<void()> check;
  };
  const Case cases[] = {
      {"moved", [&] { return desktop->setWindowBounds(51, {260, 150, 800, 500}); },
       [&] {
         ASSERT_FALSE(display->moves().empty());
         EXPECT_EQ(display->moves().back(), (ScreenRect{256, 246, 808, 508}));
       }},
      {"resized", [&] { return desktop->setWindowBounds(51, {260, 150, 600, 400}); },
       [&] {
         ASSERT_FALSE(display->redrawn().empty());
         EXPECT_EQ(display->redrawn().back().ringRect, (ScreenRect{256, 346, 608, 408}));
       }},
      {"sent to the other desktop", [&] { return desktop->moveWindowToSpace(51, 2); },
       [&] { EXPECT_FALSE(display->visible()) << "hidden while its window is not shown"; }},
      {"that desktop shown", [&] { return desktop->setCurrentSpace(1, 2); },
       [&] { EXPECT_TRUE(display->visible()); }},
      {"another application in front", [&] { return desktop->setFrontmost(610); },
       [&] { EXPECT_FALSE(display->visible()) << "a caption for ever parks"; }},
      {"closed", [&] {
         if (auto front = desktop->setFrontmost(700); !front) return front;
         return desktop->closeWindow(51);
       },
       [&] { EXPECT_FALSE(display->visible()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    counting->reads = 0;
    ASSERT_TRUE(c.change().ok());
    sched.advance(0.25);
    c.check();
    EXPECT_GT(counting->reads, 0);
    EXPECT_LE(counting->reads, 4) << "a look or two at the window and the list, no more";
  }
}

}  // namespace
}  // namespace gp
