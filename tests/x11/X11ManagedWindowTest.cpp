// Our windows under a window manager: the frames the application sets hold
// (below the minimum size, on windows the user cannot resize, right after
// being made and shown in one go), and a window shown while the application
// is inactive comes without the focus, so showing it does not activate us.
#include <algorithm>
#include <memory>
#include <vector>

#include "tests/x11/X11TestDesktop.h"

namespace gp::x11test {
namespace {

constexpr WindowStyleMask kTitled = windowstyle::kTitled | windowstyle::kClosable | windowstyle::kResizable;

// A borderless window that takes keys, as the popover's is.
class KeyPanel : public Window {
 public:
  using Window::Window;
  bool canBecomeKey() const override { return true; }
};

class X11ManagedWindowTest : public X11Test {
 protected:
  DisplayProbe::Frame pixelsOf(const Rect& frame) {
    return {static_cast<int>(frame.origin.x), static_cast<int>(800 - frame.maxY()),
            static_cast<unsigned>(frame.size.width), static_cast<unsigned>(frame.size.height)};
  }
  std::vector<uint32_t> activeWindow() { return probe->cardinals(probe->root(), "_NET_ACTIVE_WINDOW"); }
};

TEST_F(X11ManagedWindowTest, TheFramesTheApplicationSetsHold) {
  startDesktop({}, true);
  struct Case {
    const char* name;
    WindowStyleMask style;
    Rect first;   // where it is made and shown
    Rect second;  // what the application sets once it is managed
  };
  const Case cases[] = {
      // The minimum size bounds the user, not the application.
      {"titled, below its minimum", kTitled, Rect::make(100, 200, 460, 560), Rect::make(100, 472, 460, 288)},
      // Its size hints pin the size the user sees; ours change with it.
      {"borderless, grown", windowstyle::kBorderless, Rect::make(500, 300, 200, 100),
       Rect::make(480, 100, 384, 558)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Made at 1 × 1, placed and shown in the same turn, as the popover is;
    // a few at once, each a little lower than the one before.
    std::vector<std::unique_ptr<KeyPanel>> windows;
    auto lower = [](Rect r, size_t i) { return Rect::make(r.origin.x, r.origin.y - 20.0 * i, r.size.width, r.size.height); };
    for (size_t i = 0; i < 3; ++i) {
      auto w = std::make_unique<KeyPanel>(*app, Rect::make(0, 0, 1, 1), c.style);
      w->setMinSize({384, 360});
      w->setFrame(lower(c.first, i));
      w->orderFront();
      windows.push_back(std::move(w));
    }
    ASSERT_TRUE(pumpUntil([&] {
      return std::all_of(windows.begin(), windows.end(), [&](const auto& w) { return probe->viewable(w->windowNumber()); });
    }));
    settle();
    for (size_t i = 0; i < windows.size(); ++i) {
      EXPECT_EQ(probe->frame(windows[i]->windowNumber()), pixelsOf(lower(c.first, i))) << i;
      EXPECT_EQ(windows[i]->frame(), lower(c.first, i)) << i;
    }

    KeyPanel& w = *windows.front();
    w.setFrame(c.second);
    ASSERT_TRUE(pumpUntil([&] { return probe->frame(w.windowNumber()) == pixelsOf(c.second); }))
        << probe->frame(w.windowNumber())->height;
    settle();
    EXPECT_EQ(probe->frame(w.windowNumber()), pixelsOf(c.second));
    EXPECT_EQ(w.frame(), c.second) << "the manager's report moved our window";
    for (auto& each : windows) each->orderOut();
    settle();
  }
}

TEST_F(X11ManagedWindowTest, AWindowShownWhileInactiveComesWithoutTheFocus) {
  startDesktop({}, true);
  // Shown while we are inactive, a panel that could take keys asks the
  // manager not to focus it (a user time of 0), and we stay inactive.
  ASSERT_FALSE(app->isActive());
  auto panel = std::make_unique<KeyPanel>(*app, Rect::make(500, 300, 300, 200), windowstyle::kBorderless);
  panel->setLevel(windowlevel::kFloating);
  panel->orderFront();
  ASSERT_TRUE(pumpUntil([&] { return probe->viewable(panel->windowNumber()); }));
  settle();
  EXPECT_EQ(probe->cardinals(panel->windowNumber(), "_NET_WM_USER_TIME"), std::vector<uint32_t>{0});
  EXPECT_NE(activeWindow(), std::vector<uint32_t>{panel->windowNumber()});
  EXPECT_FALSE(app->isActive());

  // Activating the application gives its key window the focus.
  panel->makeKeyWindow();
  app->activate();
  EXPECT_TRUE(pumpUntil([&] { return activeWindow() == std::vector<uint32_t>{panel->windowNumber()}; }));
  EXPECT_TRUE(app->isActive());

  // While we are active, a window shown as key maps as any other and takes
  // the focus.
  auto titled = std::make_unique<Window>(*app, Rect::make(100, 300, 300, 200), kTitled);
  titled->makeKeyAndOrderFront();
  EXPECT_TRUE(pumpUntil([&] { return activeWindow() == std::vector<uint32_t>{titled->windowNumber()}; }));
  EXPECT_TRUE(probe->cardinals(titled->windowNumber(), "_NET_WM_USER_TIME").empty());
}

// A main window going from one tab's height to another's and back, below and
// above its minimum: the manager may clamp the short size to the minimum the
// next request's hints already say, and report a frame nobody asked for; the
// window ends at the height asked last, and knows it, every time.
TEST_F(X11ManagedWindowTest, AHeightAskedForAgainHoldsAfterTheManagersOwnChoice) {
  startDesktop({}, true);
  auto w = std::make_unique<Window>(*app, Rect::make(100, 200, 460, 560), kTitled);
  w->setMinSize({384, 360});
  w->orderFront();
  ASSERT_TRUE(pumpUntil([&] { return probe->viewable(w->windowNumber()); }));
  settle();
  const Rect shortFrame = Rect::make(100, 472, 460, 288), tallFrame = Rect::make(100, 240, 460, 520);
  for (int round = 1; round <= 3; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    // Short and tall again in one go (the hints for the tall one are written
    // before the manager reads the short request), then short alone.
    for (const std::vector<Rect>& steps : {std::vector<Rect>{shortFrame, tallFrame}, std::vector<Rect>{shortFrame}}) {
      for (const Rect& r : steps) w->setFrame(r);
      const Rect r = steps.back();
      ASSERT_TRUE(pumpUntil([&] { return probe->frame(w->windowNumber()) == pixelsOf(r); }));
      pumpUntil([] { return false; }, 0.2);  // the manager's later reports
      settle();
      EXPECT_EQ(probe->frame(w->windowNumber()), pixelsOf(r));
      EXPECT_EQ(w->frame(), r) << "the window thinks itself " << w->frame().size.height << " high";
    }
  }
}

// A manager drops a window's EWMH states and desktop when the window is
// unmapped: a window shown again (the popover at each opening) carries them
// anew, whether it comes back long after it went or in the very turn it went,
// before the manager has let go of it.
TEST_F(X11ManagedWindowTest, AWindowShownAgainCarriesItsStatesAndDesktopEachTime) {
  startDesktop({}, true);
  auto panel = std::make_unique<KeyPanel>(*app, Rect::make(500, 300, 300, 200), windowstyle::kBorderless);
  panel->setLevel(windowlevel::kFloating);
  panel->setCollectionBehavior(collection::kCanJoinAllSpaces);
  const uint32_t id = panel->windowNumber();
  auto sorted = [](std::vector<uint32_t> v) {
    std::sort(v.begin(), v.end());
    return v;
  };
  // Openbox keeps a window on every desktop through its desktop alone, not
  // a sticky state.
  const std::vector<uint32_t> states = sorted({probe->atom("_NET_WM_STATE_ABOVE"),
                                               probe->atom("_NET_WM_STATE_SKIP_TASKBAR"),
                                               probe->atom("_NET_WM_STATE_SKIP_PAGER")});
  auto managed = [&] {
    auto list = probe->cardinals(probe->root(), "_NET_CLIENT_LIST");
    return std::find(list.begin(), list.end(), id) != list.end();
  };
  for (int opening = 1; opening <= 6; ++opening) {
    const bool atOnce = opening % 2 == 0;
    SCOPED_TRACE("opening " + std::to_string(opening) + (atOnce ? ", in the turn it went" : ""));
    panel->orderFront();
    ASSERT_TRUE(pumpUntil([&] { return probe->viewable(id) && managed(); }));
    settle();
    EXPECT_EQ(sorted(probe->cardinals(id, "_NET_WM_STATE")), states);
    EXPECT_EQ(probe->cardinals(id, "_NET_WM_DESKTOP"), std::vector<uint32_t>{0xFFFFFFFF});
    panel->orderOut();
    if (atOnce) continue;
    ASSERT_TRUE(pumpUntil([&] { return !probe->viewable(id) && !managed(); }));
    settle();
  }

  // Minimised, the manager holds a titled window as an icon, unmapped; put
  // away then, it leaves the manager's list (and a taskbar), and shown again
  // it maps as a normal window, not an icon.
  auto titled = std::make_unique<Window>(*app, Rect::make(100, 300, 300, 200),
                                         kTitled | windowstyle::kMinimizable);
  const uint32_t main = titled->windowNumber();
  auto listed = [&] {
    auto list = probe->cardinals(probe->root(), "_NET_CLIENT_LIST");
    return std::find(list.begin(), list.end(), main) != list.end();
  };
  titled->orderFront();
  ASSERT_TRUE(pumpUntil([&] { return probe->viewable(main) && listed(); }));
  titled->minimize();
  ASSERT_TRUE(pumpUntil([&] { return !probe->viewable(main); }));
  settle();
  ASSERT_TRUE(listed());
  titled->orderOut();
  EXPECT_TRUE(pumpUntil([&] { return !listed(); })) << "the icon stayed with the manager";
  titled->unminimize();
  titled->orderFront();
  EXPECT_TRUE(pumpUntil([&] { return probe->viewable(main) && listed(); }));
}

}  // namespace
}  // namespace gp::x11test
