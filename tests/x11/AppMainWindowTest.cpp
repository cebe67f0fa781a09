// The built program's main window on a virtual display with a window
// manager: it opens at launch in the manager's frame, the popover's tab
// buttons show it on their tab, closing parks it (unmapped on a display
// without a compositor, still there), minimising makes it the manager's icon
// (which a taskbar restores), and it comes back on its tab when it is asked
// to show it.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include "tests/support/OwnProcessView.h"
#include "tests/x11/AppOnDisplay.h"

namespace gp::x11test {
namespace {

// The screen is 1280 × 800 pixels at one pixel a point; the main window is
// 460 points wide, centred when it has no remembered frame.
constexpr int kMainX = (1280 - 460) / 2;
constexpr int kMainTop = (800 - 560) / 2;
// The Sessions tab fits its rows; the other tabs are at least this tall.
constexpr unsigned kTallTab = 520;

class AppMainWindowTest : public AppOnDisplay {
 protected:
  void SetUp() override {
    // The window's height fits the sessions the program sees.
    GP_REQUIRE_OWN_PROCESS_VIEW();
    ASSERT_NO_FATAL_FAILURE(startServers(true));
    ASSERT_NO_FATAL_FAILURE(startSession("main-e2e", "Main window end to end"));
    ASSERT_NO_FATAL_FAILURE(launch());
    // The main window opens at launch on Sessions.
    ASSERT_TRUE(pumpUntil([&] {
      main = probe->findClient("Glimmerpod", "_NET_WM_WINDOW_TYPE_NORMAL");
      return main && probe->viewable(main);
    })) << "no main window";
  }

  bool mainIsActive() {
    return probe->cardinals(probe->root(), "_NET_ACTIVE_WINDOW") == std::vector<uint32_t>{main};
  }
  // The light window on screen, top and bottom, not the black screen
  // behind it (the frame grows before the new size is drawn). Read on its
  // left, which the popover never covers.
  bool isDrawn() {
    const unsigned h = mainFrame().height;
    return h > 20 && probe->pixel(main, 30, 8).r > 200 && probe->pixel(main, 30, static_cast<int>(h) - 8).r > 200;
  }
  DisplayProbe::Frame mainFrame() { return probe->frame(main).value_or(DisplayProbe::Frame{}); }
  bool mainHeightIs(bool tall) {
    const DisplayProbe::Frame f = mainFrame();
    return f.width == 460 && (tall ? f.height >= kTallTab : f.height > 0 && f.height < kTallTab);
  }

  // Opens the popover from the tray; its frame on screen.
  DisplayProbe::Frame openPopover() {
    const size_t shown = count(popoverLog(), " after show isShown=1 ");
    trayCall("Activate", 700, 12);
    std::optional<DisplayProbe::Frame> found;
    bool ok = pumpUntil([&] {
      if (count(popoverLog(), " after show isShown=1 ") <= shown) return false;
      for (xcb_window_t w : probe->viewableTopLevels()) {
        auto f = probe->frame(w);
        // Drawn, so that its window is there to take the clicks.
        if (f && f->x <= 700 && f->x + static_cast<int>(f->width) >= 700 && f->y == 12 && f->height > 200 &&
            probe->pixel(w, static_cast<int>(f->width) / 2, static_cast<int>(f->height) - 10).r > 200) {
          found = f;
          return true;
        }
      }
      return false;
    });
    if (!ok) {
      std::string seen;
      for (xcb_window_t w : probe->viewableTopLevels())
        if (auto f = probe->frame(w))
          seen += " " + std::to_string(f->x) + "," + std::to_string(f->y) + " " + std::to_string(f->width) + "x" +
                  std::to_string(f->height) + " r=" + std::to_string(probe->pixel(w, f->width / 2, f->height - 10).r);
      ADD_FAILURE() << "no popover below the click; on screen:" << seen << "\n"
                    << popoverLog() << home.read("glimmerpod.log");
    }
    return found.value_or(DisplayProbe::Frame{});
  }

  // A click on one of the popover footer's four tab buttons (0: Home,
  // 1: Stats, 2: Recent, 3: Settings), along its bottom row.
  void clickFooterButton(const DisplayProbe::Frame& popover, int index) {
    const int x = popover.x + static_cast<int>(popover.width) * (2 * index + 1) / 8;
    probe->click(x, popover.y + static_cast<int>(popover.height) - 23);
  }

  static size_t count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  }

  xcb_window_t main = 0;
};

TEST_F(AppMainWindowTest, ClosingParksItAndItComesBackOnItsTab) {
  // In the manager's frame, where the app put it, the height fitted to the
  // one session.
  ASSERT_TRUE(pumpUntil([&] { return mainHeightIs(false); })) << mainFrame().height;
  EXPECT_NE(probe->parent(main), std::optional<xcb_window_t>(probe->root()));
  EXPECT_EQ(mainFrame().x, kMainX);
  EXPECT_EQ(mainFrame().y, kMainTop);
  EXPECT_TRUE(pumpUntil([&] { return mainIsActive(); })) << "the main window did not take the focus";
  ASSERT_TRUE(pumpUntil([&] { return isDrawn(); }));
  screenshot("main-window-sessions");

  // The popover's Stats button shows the Stats tab in the same window.
  DisplayProbe::Frame popover = openPopover();
  ASSERT_GT(popover.height, 0u);
  screenshot("popover");
  clickFooterButton(popover, 1);
  ASSERT_TRUE(pumpUntil([&] { return mainHeightIs(true); })) << mainFrame().height;
  EXPECT_EQ(mainFrame().x, kMainX);
  EXPECT_EQ(mainFrame().y, kMainTop);
  EXPECT_TRUE(pumpUntil([&] { return isDrawn(); }));
  screenshot("main-window-stats");

  // Closing through the manager parks it: unmapped, yet the same window,
  // and the app runs on.
  probe->sendDeleteRequest(main);
  ASSERT_TRUE(pumpUntil([&] { return !probe->viewable(main); })) << "the main window stayed on screen";
  EXPECT_TRUE(probe->frame(main)) << "the main window was destroyed";
  EXPECT_EQ(::kill(*app.pid(), 0), 0);

  // Opening the popover leaves it parked: the popover takes the keyboard,
  // and the activation that brings is the popover's own. Its Stats button
  // brings the window back on Stats.
  popover = openPopover();
  ASSERT_GT(popover.height, 0u);
  pumpUntil([] { return false; }, 0.5);
  EXPECT_FALSE(probe->viewable(main)) << "the popover's opening brought it back";
  clickFooterButton(popover, 1);
  // The same window, managed again.
  ASSERT_TRUE(pumpUntil([&] {
    return probe->viewable(main) && probe->findClient("Glimmerpod", "_NET_WM_WINDOW_TYPE_NORMAL") == main;
  })) << "the Stats button left it parked";
  EXPECT_TRUE(mainHeightIs(true)) << mainFrame().height;
  EXPECT_EQ(mainFrame().x, kMainX);
  EXPECT_TRUE(pumpUntil([&] { return isDrawn(); }));
  screenshot("main-window-back");

  EXPECT_EQ(terminate(), std::optional<int>(0));
}

// The window grows for Stats and shrinks back for Sessions at every visit:
// Stats lays out the same each time, its tab bar along the window's bottom
// where a click on it lands.
TEST_F(AppMainWindowTest, TheStatsTabLaysOutTheSameOnEveryVisit) {
  ASSERT_TRUE(pumpUntil([&] { return mainHeightIs(false) && isDrawn(); })) << mainFrame().height;
  // Key, so that a click goes to the tab it lands on (the focus it took at
  // launch reaches it a moment after the manager gave it).
  ASSERT_TRUE(pumpUntil([&] { return mainIsActive(); }));
  pumpUntil([] { return false; }, 0.5);
  // A click on the window's own tab bar (0: Sessions, 1: Stats).
  auto clickTab = [&](int index) {
    const DisplayProbe::Frame f = mainFrame();
    probe->click(f.x + static_cast<int>(f.width) * (2 * index + 1) / 8, f.y + static_cast<int>(f.height) - 22);
  };
  // Below the header, whose status dot pulses: the tab's own part and the
  // tab bar.
  constexpr int kBelowHeader = 130;
  auto differing = [](const Image& a, const Image& b) {
    if (a.width() != b.width() || a.height() != b.height()) return a.width() * a.height();
    int n = 0;
    for (int y = kBelowHeader; y < a.height(); ++y)
      for (int x = 0; x < a.width(); ++x) {
        const Rgba8 p = a.pixel(x, y), q = b.pixel(x, y);
        n += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 48;
      }
    return n;
  };
  std::optional<Image> first;
  for (int visit = 1; visit <= 5; ++visit) {
    SCOPED_TRACE("visit " + std::to_string(visit));
    clickTab(1);
    if (!pumpUntil([&] { return mainHeightIs(true) && isDrawn(); })) {
      screenshot("main-window-stats-visit-" + std::to_string(visit));
      FAIL() << "Stats not shown whole: the window is " << mainFrame().height << " high";
    }
    auto picture = [&] {
      const DisplayProbe::Frame f = mainFrame();
      return probe->capture(f.x, f.y, static_cast<int>(f.width), static_cast<int>(f.height));
    };
    std::optional<Image> shown;
    if (visit == 1) {
      // At rest, its figures read (the log is read off the main thread): the
      // same picture for a second.
      std::optional<Image> last;
      double lastAt = 0;
      ASSERT_TRUE(pumpUntil([&] {
        const double now = clock.media().now();
        if (last && now - lastAt < 1) return false;
        shown = picture();
        if (shown && last && differing(*shown, *last) == 0) return true;
        last = shown;
        lastAt = now;
        return false;
      }, 15));
      first = shown;
      screenshot("main-window-stats-first-visit");
    } else {
      EXPECT_TRUE(pumpUntil([&] {
        shown = picture();
        return shown && differing(*shown, *first) < shown->width() * shown->height() / 100;
      })) << "Stats lays out otherwise than at its first visit";
    }
    if (visit == 2) screenshot("main-window-stats-second-visit");
    // Back to Sessions through the tab bar where it is drawn.
    clickTab(0);
    ASSERT_TRUE(pumpUntil([&] { return mainHeightIs(false) && isDrawn(); }))
        << "the click on the tab bar missed it; height " << mainFrame().height;
  }
}

TEST_F(AppMainWindowTest, MinimisingIconifiesItTheTaskbarRestoresItAndSoDoThePopoversButtons) {
  ASSERT_TRUE(pumpUntil([&] { return mainHeightIs(false) && isDrawn(); })) << mainFrame().height;
  ASSERT_TRUE(pumpUntil([&] { return mainIsActive(); }));
  // The minimise button of the window's own title bar, left of the close one
  // at the right end (the desktop says nothing of its layout here).
  const DisplayProbe::Frame f = mainFrame();
  auto minimise = [&] { probe->click(f.x + static_cast<int>(f.width) - 41, f.y + 14); };
  // The manager's icon, not a window gone: iconic by ICCCM, hidden, still
  // on the manager's list a taskbar draws its entries from.
  auto iconic = [&] {
    const std::vector<uint32_t> wmState = probe->cardinals(main, "WM_STATE");
    const std::vector<uint32_t> states = probe->cardinals(main, "_NET_WM_STATE");
    const std::vector<uint32_t> clients = probe->cardinals(probe->root(), "_NET_CLIENT_LIST");
    return !probe->viewable(main) && !wmState.empty() && wmState[0] == 3 &&
           std::find(states.begin(), states.end(), probe->atom("_NET_WM_STATE_HIDDEN")) != states.end() &&
           std::find(clients.begin(), clients.end(), main) != clients.end();
  };
  minimise();
  ASSERT_TRUE(pumpUntil(iconic)) << "minimising did not iconify it";
  EXPECT_FALSE(mainIsActive());

  // A click on its taskbar entry brings it back, focused and drawn.
  probe->requestActive(main);
  ASSERT_TRUE(pumpUntil([&] { return probe->viewable(main) && mainIsActive() && isDrawn(); }))
      << "the taskbar's restore left it away";
  EXPECT_EQ(probe->cardinals(main, "WM_STATE").at(0), 1u);
  EXPECT_EQ(mainFrame().x, kMainX);
  screenshot("main-window-restored");

  // Minimised again, the popover's Recent button brings the same window back on Recent.
  minimise();
  ASSERT_TRUE(pumpUntil(iconic)) << "minimising again did not iconify it";
  DisplayProbe::Frame popover = openPopover();
  ASSERT_GT(popover.height, 0u);
  clickFooterButton(popover, 2);
  ASSERT_TRUE(pumpUntil([&] {
    return probe->viewable(main) && probe->findClient("Glimmerpod", "_NET_WM_WINDOW_TYPE_NORMAL") == main;
  })) << "the Recent button left it minimised";
  EXPECT_TRUE(pumpUntil([&] { return mainHeightIs(true) && isDrawn(); })) << mainFrame().height;
  EXPECT_EQ(mainFrame().x, kMainX);
  screenshot("main-window-recent");
}

TEST_F(AppMainWindowTest, ItsGripAndTheManagersResizeGiveTheUsersSizeOnEveryTabAndAfterARestart) {
  ASSERT_TRUE(pumpUntil([&] { return mainHeightIs(false) && isDrawn(); })) << mainFrame().height;
  ASSERT_TRUE(pumpUntil([&] { return mainIsActive(); }));
  // Holds a button down at a root pixel, moves by (dx, dy) in steps and lets
  // go once the window got there, as a hand waits for it.
  auto drag = [&](int x, int y, int dx, int dy, int button, const std::function<bool()>& followed) {
    probe->moveTo(x, y);
    pumpUntil([] { return false; }, 0.05);
    probe->press(button);
    pumpUntil([] { return false; }, 0.1);
    for (int i = 1; i <= 4; ++i) {
      probe->moveTo(x + dx * i / 4, y + dy * i / 4);
      pumpUntil([] { return false; }, 0.03);
    }
    // A manager that took the pointer after the last step follows the
    // next: the hand's jitter at the end gives it one.
    bool got = false;
    for (int i = 0; i < 50 && !(got = pumpUntil(followed, 0.2)); ++i) {
      probe->moveTo(x + dx + 1, y + dy);
      probe->moveTo(x + dx, y + dy);
    }
    probe->release(button);
    pumpUntil([] { return false; }, 0.1);
    return got;
  };

  // Drawn at its size: a press in what it grew by finds it (without a
  // compositor it is cut to what it drew).
  auto drawnWhole = [&] {
    const DisplayProbe::Frame now = mainFrame();
    const int w = static_cast<int>(now.width), h = static_cast<int>(now.height);
    return probe->pixel(main, w - 10, h - 10).r > 200 && probe->pixel(main, w - 10, 10).r > 200;
  };

  // Its own grip: the right edge 2 pixels in, then the bottom-right corner 4 in.
  DisplayProbe::Frame f = mainFrame();
  ASSERT_TRUE(drag(f.x + static_cast<int>(f.width) - 3, f.y + static_cast<int>(f.height) / 2, 30, 0, 1,
                   [&] { return mainFrame().width == f.width + 30; }))
      << mainFrame().width;
  ASSERT_TRUE(pumpUntil(drawnWhole));
  f = mainFrame();
  ASSERT_TRUE(drag(f.x + static_cast<int>(f.width) - 5, f.y + static_cast<int>(f.height) - 5, 20, 30, 1,
                   [&] { return mainFrame().width == f.width + 20 && mainFrame().height == f.height + 30; }))
      << mainFrame().width << "x" << mainFrame().height;
  ASSERT_TRUE(pumpUntil(drawnWhole));

  // The manager's own resize: Alt and the right button, near the corner.
  constexpr uint8_t kAltL = 64;
  f = mainFrame();
  probe->keyDown(kAltL);
  const bool resized = drag(f.x + static_cast<int>(f.width) - 40, f.y + static_cast<int>(f.height) - 40, 10, 40, 3,
                            [&] { return mainFrame().height >= f.height + 40; });
  probe->keyUp(kAltL);
  ASSERT_TRUE(resized) << mainFrame().height;
  pumpUntil([] { return false; }, 0.5);
  const DisplayProbe::Frame sized = mainFrame();
  ASSERT_LT(sized.height, kTallTab) << "no tab would change this height anyway";
  screenshot("main-window-user-sized");

  // Another tab keeps the user's height.
  auto onStats = [&] {
    DisplayProbe::Frame popover = openPopover();
    ASSERT_GT(popover.height, 0u);
    clickFooterButton(popover, 1);
    pumpUntil([] { return false; }, 1.0);
  };
  onStats();
  EXPECT_EQ(mainFrame().width, sized.width);
  EXPECT_EQ(mainFrame().height, sized.height) << "the tab change fitted the height again";

  // So does the next run.
  ASSERT_EQ(terminate(), std::optional<int>(0));
  watcher->registered.clear();  // the next run's item registers anew
  ASSERT_NO_FATAL_FAILURE(launch());
  ASSERT_TRUE(pumpUntil([&] {
    main = probe->findClient("Glimmerpod", "_NET_WM_WINDOW_TYPE_NORMAL");
    return main && probe->viewable(main) && isDrawn();
  })) << "no main window after the restart";
  pumpUntil([] { return false; }, 0.5);
  EXPECT_EQ(mainFrame().width, sized.width);
  EXPECT_EQ(mainFrame().height, sized.height);
  onStats();
  EXPECT_EQ(mainFrame().height, sized.height) << "the tab change fitted the height after the restart";
  EXPECT_EQ(terminate(), std::optional<int>(0));
}

}  // namespace
}  // namespace gp::x11test
