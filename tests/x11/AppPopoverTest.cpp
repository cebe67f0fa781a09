// The built program's popover on a desktop a person uses: openbox, a panel
// along the top that reserves 31 pixels (a strut), a terminal-like window
// holding the keyboard focus, and a tray host that sends Activate when a
// click on its item is let go, as panels do. Every click is a real X press
// and release (XTEST): the popover keeps the keyboard while open and gives
// it back, opens under the panel, toggles for any time between press and
// release, and none of our windows asks for a place in a taskbar.
#include <gtest/gtest.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include "platform/ui/Event.h"
#include "platform/x11/X11Keys.h"
#include "tests/support/OwnProcessView.h"
#include "tests/x11/AppOnDisplay.h"

namespace gp::x11test {
namespace {

constexpr int kPanelHeight = 31;
constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 800;

class AppPopoverTest : public AppOnDisplay {
 protected:
  void SetUp() override {
    GP_REQUIRE_OWN_PROCESS_VIEW();
    ASSERT_NO_FATAL_FAILURE(startServers(true));
    makePanel();
    // A manager still starting up may let a first map request go.
    for (int attempt = 0; attempt < 3 && !pumpUntil([&] { return probe->viewable(panel); }, 2); ++attempt) {
      xcb_unmap_window(probe->c(), panel);
      xcb_map_window(probe->c(), panel);
      probe->sync();
    }
    // The manager takes the strut into the work area.
    ASSERT_TRUE(pumpUntil([&] {
      auto area = probe->cardinals(probe->root(), "_NET_WORKAREA");
      if (panelAtBottom()) return area.size() >= 4 && area[1] == 0 && area[3] == kScreenHeight - kPanelHeight;
      return area.size() >= 4 && area[1] == static_cast<uint32_t>(kPanelHeight);
    })) << "the panel's strut never reached the work area: " << [&] {
      std::string seen;
      for (uint32_t v : probe->cardinals(probe->root(), "_NET_WORKAREA")) seen += std::to_string(v) + " ";
      return seen + "mapped " + std::to_string(probe->viewable(panel));
    }();
    terminal = makeClient("Terminal", 200, 200, 600, 400);
    // The user has been typing there: a click makes it the focus with a
    // fresh user time.
    ASSERT_TRUE(pumpUntil([&] { return probe->viewable(terminal); }));
    probe->click(500, 400);
    ASSERT_TRUE(pumpUntil([&] { return active() == terminal; })) << "the terminal never took the focus";
    ASSERT_NO_FATAL_FAILURE(startSession("popover-e2e", "Popover end to end"));
    // Two pixels a point: the desktop's font resolution says so.
    if (scale() != 1) probe->setRootText("RESOURCE_MANAGER", "Xft.dpi:\t" + std::to_string(96 * scale()) + "\n");
    ASSERT_NO_FATAL_FAILURE(launch());
  }

  void TearDown() override {
    if (probe) {
      for (xcb_window_t w : made) xcb_destroy_window(probe->c(), w);
      probe->sync();
    }
    AppOnDisplay::TearDown();
  }

  // A top-level window of the test's own, mapped: `type` is a window type
  // atom's name.
  xcb_window_t makeWindow(const std::string& name, int x, int y, int width, int height, const std::string& type,
                          uint32_t events) {
    xcb_connection_t* c = probe->c();
    xcb_window_t w = xcb_generate_id(c);
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    uint32_t values[] = {screen->white_pixel, events};
    xcb_create_window(c, XCB_COPY_FROM_PARENT, w, probe->root(), static_cast<int16_t>(x), static_cast<int16_t>(y),
                      static_cast<uint16_t>(width), static_cast<uint16_t>(height), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      screen->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, probe->atom("_NET_WM_NAME"), probe->atom("UTF8_STRING"), 8,
                        static_cast<uint32_t>(name.size()), name.data());
    xcb_atom_t kind = probe->atom(type);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, probe->atom("_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 32, 1, &kind);
    made.push_back(w);
    return w;
  }
  xcb_window_t makeClient(const std::string& name, int x, int y, int width, int height) {
    xcb_window_t w = makeWindow(name, x, y, width, height, "_NET_WM_WINDOW_TYPE_NORMAL", XCB_EVENT_MASK_KEY_PRESS);
    xcb_map_window(probe->c(), w);
    probe->sync();
    return w;
  }
  // Where the panel is: along the top unless a test says otherwise; and
  // how many pixels a point is.
  virtual bool panelAtBottom() const { return false; }
  virtual int scale() const { return 1; }
  // The row of the panel a click on its item is made in.
  int itemY() const { return panelAtBottom() ? kScreenHeight - 12 : 12; }
  // The panel: a dock along the top or bottom edge that reserves its height.
  void makePanel() {
    const bool bottom = panelAtBottom();
    panel = makeWindow("Panel", 0, bottom ? kScreenHeight - kPanelHeight : 0, kScreenWidth, kPanelHeight,
                       "_NET_WM_WINDOW_TYPE_DOCK", 0);
    const uint32_t top[12] = {0, 0, kPanelHeight, 0, 0, 0, 0, 0, 0, kScreenWidth - 1, 0, 0};
    const uint32_t below[12] = {0, 0, 0, kPanelHeight, 0, 0, 0, 0, 0, 0, 0, kScreenWidth - 1};
    const uint32_t* strut = bottom ? below : top;
    xcb_change_property(probe->c(), XCB_PROP_MODE_REPLACE, panel, probe->atom("_NET_WM_STRUT_PARTIAL"),
                        XCB_ATOM_CARDINAL, 32, 12, strut);
    xcb_change_property(probe->c(), XCB_PROP_MODE_REPLACE, panel, probe->atom("_NET_WM_STRUT"), XCB_ATOM_CARDINAL, 32,
                        4, strut);
    xcb_map_window(probe->c(), panel);
    probe->sync();
  }

  xcb_window_t active() {
    auto a = probe->cardinals(probe->root(), "_NET_ACTIVE_WINDOW");
    return a.empty() ? 0 : a[0];
  }
  // The popover's window (a managed utility window of ours), shown or not.
  xcb_window_t popover() { return probe->findClient("Glimmerpod", "_NET_WM_WINDOW_TYPE_UTILITY"); }
  bool popoverShown() {
    xcb_window_t w = popover();
    return w && probe->viewable(w);
  }
  // The main window shows at launch; closing it parks it and hands the
  // focus back, so the tests start from the terminal.
  void parkMainWindow() {
    xcb_window_t main = 0;
    ASSERT_TRUE(pumpUntil([&] {
      main = probe->findClient("Glimmerpod", "_NET_WM_WINDOW_TYPE_NORMAL");
      return main && probe->viewable(main);
    }));
    // In front with the keyboard, though the user was typing in the terminal.
    EXPECT_TRUE(pumpUntil([&] { return active() == main; })) << "the main window opened behind the terminal";
    probe->sendDeleteRequest(main);
    ASSERT_TRUE(pumpUntil([&] { return !probe->viewable(main) && active() == terminal; }))
        << "the terminal did not get the focus back from the parked main window";
  }
  // A click on the panel's item: press, `gapMs` later release, then the
  // host's Activate, as a panel sends it on release.
  void clickItem(int x, int gapMs) {
    probe->moveTo(x, itemY());
    probe->press();
    if (gapMs > 0) pumpUntil([] { return false; }, gapMs / 1000.0);
    probe->release();
    trayCall("Activate", x, itemY());
  }
  void settle(double seconds = 0.7) { pumpUntil([] { return false; }, seconds); }
  // Key presses that reached the terminal since the last call.
  std::vector<uint8_t> keysAtTerminal() {
    std::vector<uint8_t> keys;
    while (xcb_generic_event_t* e = xcb_poll_for_event(probe->c())) {
      if ((e->response_type & 0x7F) == XCB_KEY_PRESS) {
        auto* k = reinterpret_cast<xcb_key_press_event_t*>(e);
        if (k->event == terminal) keys.push_back(k->detail);
      }
      free(e);
    }
    return keys;
  }

  // What a taskbar or a window switcher asks of the manager.
  void activateAsPager(xcb_window_t w) {
    xcb_client_message_event_t e{};
    e.response_type = XCB_CLIENT_MESSAGE;
    e.format = 32;
    e.window = w;
    e.type = probe->atom("_NET_ACTIVE_WINDOW");
    e.data.data32[0] = 2;  // from a pager
    xcb_send_event(probe->c(), 0, probe->root(), XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&e));
    probe->sync();
  }
  // A point of `w` that `cover` does not cover, away from its edges (and
  // below a title bar).
  std::optional<std::pair<int, int>> uncoveredPoint(xcb_window_t w, xcb_window_t cover) {
    auto f = probe->frame(w);
    auto c = cover ? probe->frame(cover) : std::nullopt;
    if (!f) return std::nullopt;
    for (int y = f->y + 40; y < f->y + static_cast<int>(f->height) - 10; y += 10) {
      for (int x = f->x + 10; x < f->x + static_cast<int>(f->width) - 10; x += 10) {
        const bool covered = c && c->width > 0 && x >= c->x && x < c->x + static_cast<int>(c->width) && y >= c->y &&
                             y < c->y + static_cast<int>(c->height);
        if (!covered && y > kPanelHeight + 5) return std::make_pair(x, y);
      }
    }
    return std::nullopt;
  }

  xcb_window_t panel = 0, terminal = 0;
  std::vector<xcb_window_t> made;
};

TEST_F(AppPopoverTest, ItTakesTheKeyboardWhileOpenAndEscapeClosesItAndGivesItBack) {
  ASSERT_NO_FATAL_FAILURE(parkMainWindow());
  (void)keysAtTerminal();

  clickItem(700, 60);
  ASSERT_TRUE(pumpUntil([&] { return popoverShown(); })) << popoverLog();
  EXPECT_TRUE(pumpUntil([&] { return active() == popover(); })) << "the popover did not take the keyboard";
  screenshot("popover-under-panel");

  // The arrows reach the list (the popover stays), Escape closes it, and
  // none of these keys reaches the terminal.
  probe->key(static_cast<uint8_t>(xKeycodeFor(keycode::kDownArrow)));
  settle(0.3);
  EXPECT_TRUE(popoverShown());
  probe->key(static_cast<uint8_t>(xKeycodeFor(keycode::kEscape)));
  ASSERT_TRUE(pumpUntil([&] { return !popoverShown(); })) << "Escape left the popover open";
  EXPECT_TRUE(pumpUntil([&] { return active() == terminal; })) << "the focus did not go back to the terminal";
  EXPECT_EQ(keysAtTerminal(), std::vector<uint8_t>{}) << "keys typed into the popover reached the terminal";
  // The main window stayed parked throughout.
  EXPECT_FALSE(probe->viewable(probe->findClient("Glimmerpod", "_NET_WM_WINDOW_TYPE_NORMAL")));
}

// The main window left open behind the terminal the user went back to: the
// keyboard goes back to the terminal, whether Escape or a click on the item
// closes the popover, and to the main window when that is where it was.
TEST_F(AppPopoverTest, TheKeyboardGoesBackToTheWindowThatHadItNotToOurMainWindow) {
  xcb_window_t main = 0;
  ASSERT_TRUE(pumpUntil([&] {
    main = probe->findClient("Glimmerpod", "_NET_WM_WINDOW_TYPE_NORMAL");
    return main && probe->viewable(main) && active() == main;
  })) << "the main window never took the focus at launch";
  // Into the terminal, where the main window does not cover it.
  const auto spot = uncoveredPoint(terminal, main);
  ASSERT_TRUE(spot) << "the main window covers the whole terminal";
  probe->click(spot->first, spot->second);
  ASSERT_TRUE(pumpUntil([&] { return active() == terminal; })) << "the terminal never took the focus back";
  settle(0.3);
  (void)keysAtTerminal();

  for (const char* closing : {"Escape", "a click on the item"}) {
    SCOPED_TRACE(closing);
    clickItem(700, 60);
    ASSERT_TRUE(pumpUntil([&] { return popoverShown() && active() == popover(); })) << popoverLog();
    if (std::string(closing) == "Escape")
      probe->key(static_cast<uint8_t>(xKeycodeFor(keycode::kEscape)));
    else
      clickItem(700, 60);
    ASSERT_TRUE(pumpUntil([&] { return !popoverShown(); })) << popoverLog();
    EXPECT_TRUE(pumpUntil([&] { return active() == terminal; }))
        << "the keyboard went to " << (active() == main ? "our main window" : std::to_string(active())) << "\n"
        << popoverLog();
    settle(0.5);
    EXPECT_EQ(active(), terminal) << "something took the keyboard from the terminal afterwards";
  }
  EXPECT_TRUE(probe->viewable(main)) << "the main window stays open";

  // Back in the main window (as a taskbar switches to it), the popover opens
  // and closes: the main window again.
  activateAsPager(main);
  ASSERT_TRUE(pumpUntil([&] { return active() == main; }));
  clickItem(700, 60);
  ASSERT_TRUE(pumpUntil([&] { return popoverShown() && active() == popover(); })) << popoverLog();
  probe->key(static_cast<uint8_t>(xKeycodeFor(keycode::kEscape)));
  ASSERT_TRUE(pumpUntil([&] { return !popoverShown(); }));
  EXPECT_TRUE(pumpUntil([&] { return active() == main; })) << "the main window did not get the keyboard back";
}

TEST_F(AppPopoverTest, AClickOnTheItemTogglesItWhateverTheTimeBetweenPressAndRelease) {
  ASSERT_NO_FATAL_FAILURE(parkMainWindow());
  for (int gap : {0, 15, 40, 90, 200, 350, 500}) {
    SCOPED_TRACE("press-release gap " + std::to_string(gap) + " ms");
    clickItem(700, gap);
    settle();
    EXPECT_TRUE(popoverShown()) << "a click on the item while it was closed\n" << popoverLog();
    clickItem(700, gap);
    settle();
    EXPECT_FALSE(popoverShown()) << "a click on the item while it was open\n" << popoverLog();
  }
}

TEST_F(AppPopoverTest, ItOpensUnderThePanelInsideTheScreensEdgeAndNoWindowOfOursAsksForTheTaskbar) {
  ASSERT_NO_FATAL_FAILURE(parkMainWindow());
  // Near the right edge: the popover slides in, a margin from the edge.
  clickItem(kScreenWidth - 6, 30);
  ASSERT_TRUE(pumpUntil([&] { return popoverShown(); })) << popoverLog();
  ASSERT_TRUE(pumpUntil([&] {
    auto f = probe->frame(popover());
    return f && f->y >= kPanelHeight && f->y <= kPanelHeight + 2 &&
           f->x + static_cast<int>(f->width) <= kScreenWidth - 8 && f->x + static_cast<int>(f->width) >= kScreenWidth - 12;
  })) << "the popover did not open under the panel, 8 pixels in from the edge\n"
      << popoverLog();
  screenshot("popover-at-right-edge");

  // Every window of ours: named, classed, with our process; only the main
  // window may be in a taskbar or pager.
  const uint32_t pid = static_cast<uint32_t>(*app.pid());
  int ours = 0, shownOthers = 0;
  for (xcb_window_t w : probe->topLevels()) {
    auto pids = probe->cardinals(w, "_NET_WM_PID");
    if (pids.empty() || pids[0] != pid) continue;
    ++ours;
    SCOPED_TRACE("window " + std::to_string(w));
    EXPECT_FALSE(probe->text(w, "WM_NAME").empty());
    EXPECT_EQ(probe->text(w, "WM_CLASS"), std::string("glimmerpod\0Glimmerpod\0", 22));
    auto types = probe->cardinals(w, "_NET_WM_WINDOW_TYPE");
    ASSERT_FALSE(types.empty());
    // A manager drops the states of a window it withdraws; taskbars list
    // what is mapped.
    if (types[0] == probe->atom("_NET_WM_WINDOW_TYPE_NORMAL") || !probe->viewable(w)) continue;
    ++shownOthers;
    auto states = probe->cardinals(w, "_NET_WM_STATE");
    auto has = [&](const char* s) { return std::find(states.begin(), states.end(), probe->atom(s)) != states.end(); };
    EXPECT_TRUE(has("_NET_WM_STATE_SKIP_TASKBAR"));
    EXPECT_TRUE(has("_NET_WM_STATE_SKIP_PAGER"));
  }
  EXPECT_GE(ours, 3) << "the main window, the capsule's own and the popover at least";
  EXPECT_GE(shownOthers, 1) << "the popover at least";
}

// The manager drops a window's states as it unmaps it: the popover carries
// them again at every opening, so it never gets a taskbar button (a click on
// which would iconify it), and it shows on every desktop each time.
TEST_F(AppPopoverTest, EveryOpeningCarriesTheSameStatesAndNoneAsksForTheTaskbar) {
  ASSERT_NO_FATAL_FAILURE(parkMainWindow());
  auto sorted = [](std::vector<uint32_t> v) {
    std::sort(v.begin(), v.end());
    return v;
  };
  std::vector<uint32_t> first;
  for (int opening = 1; opening <= 5; ++opening) {
    SCOPED_TRACE("opening " + std::to_string(opening));
    clickItem(700, 30);
    ASSERT_TRUE(pumpUntil([&] { return popoverShown() && active() == popover(); })) << popoverLog();
    const std::vector<uint32_t> states = sorted(probe->cardinals(popover(), "_NET_WM_STATE"));
    auto has = [&](const char* s) { return std::find(states.begin(), states.end(), probe->atom(s)) != states.end(); };
    EXPECT_TRUE(has("_NET_WM_STATE_SKIP_TASKBAR") && has("_NET_WM_STATE_SKIP_PAGER") && has("_NET_WM_STATE_ABOVE"));
    EXPECT_EQ(probe->cardinals(popover(), "_NET_WM_DESKTOP"), std::vector<uint32_t>{0xFFFFFFFF}) << "not on every desktop";
    if (opening == 1) first = states;
    EXPECT_EQ(states, first) << "the states changed since the first opening";
    probe->key(static_cast<uint8_t>(xKeycodeFor(keycode::kEscape)));
    ASSERT_TRUE(pumpUntil([&] { return !popoverShown(); }));
  }
}

// The same desktop with the panel along the bottom, as KDE Plasma and
// many XFCE users have it; at one and at two pixels a point (where the
// screen is 640 × 400 points, smaller than the popover likes).
class AppPopoverBottomPanelTest : public AppPopoverTest {
 protected:
  bool panelAtBottom() const override { return true; }
  void opensOverThePanelAndTheItemsMenuDoesToo();
};

class AppPopoverBottomPanelScale2Test : public AppPopoverBottomPanelTest {
 protected:
  int scale() const override { return 2; }
};

void AppPopoverBottomPanelTest::opensOverThePanelAndTheItemsMenuDoesToo() {
  ASSERT_NO_FATAL_FAILURE(parkMainWindow());
  const int margin = 8 * scale();
  // The tray near the right end: the popover stands on the panel, a margin
  // in from the screen's right edge.
  clickItem(kScreenWidth - 6, 30);
  ASSERT_TRUE(pumpUntil([&] { return popoverShown(); })) << popoverLog();
  std::optional<DisplayProbe::Frame> at;
  ASSERT_TRUE(pumpUntil([&] {
    at = probe->frame(popover());
    const int bottom = at ? at->y + static_cast<int>(at->height) : 0;
    return at && bottom <= kScreenHeight - kPanelHeight && bottom >= kScreenHeight - kPanelHeight - 2 &&
           at->x + static_cast<int>(at->width) <= kScreenWidth - margin &&
           at->x + static_cast<int>(at->width) >= kScreenWidth - margin - 4;
  })) << "the popover did not open over the panel, " << margin << " pixels in from the edge\n"
      << popoverLog();
  EXPECT_GE(at->y, 0) << "the popover runs off the top";
  EXPECT_NE(popoverLog().find(" edge=bottom"), std::string::npos) << popoverLog();
  settle(0.5);
  screenshot("popover-over-bottom-panel-scale" + std::to_string(scale()));
  probe->key(static_cast<uint8_t>(xKeycodeFor(keycode::kEscape)));
  ASSERT_TRUE(pumpUntil([&] { return !popoverShown(); }));

  // A host that draws no menu asks the item for it: ours stands on the
  // panel too, a margin from the right edge rather than flush with it.
  trayCall("ContextMenu", kScreenWidth - 6, itemY());
  xcb_window_t menu = 0;
  std::optional<DisplayProbe::Frame> shown;
  ASSERT_TRUE(pumpUntil([&] {
    menu = probe->findNamed(probe->topLevels(), "Glimmerpod", "_NET_WM_WINDOW_TYPE_POPUP_MENU");
    shown = menu && probe->viewable(menu) ? probe->frame(menu) : std::nullopt;
    return shown.has_value();
  })) << "no menu came\n" << popoverLog();
  EXPECT_EQ(shown->y + static_cast<int>(shown->height), kScreenHeight - kPanelHeight) << "the menu is not on the panel";
  EXPECT_EQ(shown->x + static_cast<int>(shown->width), kScreenWidth - margin) << "the menu is flush with the edge";
  screenshot("menu-over-bottom-panel-scale" + std::to_string(scale()));
}

TEST_F(AppPopoverBottomPanelTest, ItOpensOverThePanelAndTheItemsMenuDoesTooAMarginFromTheEdge) {
  opensOverThePanelAndTheItemsMenuDoesToo();
}

TEST_F(AppPopoverBottomPanelScale2Test, ItOpensOverThePanelAndTheItemsMenuDoesTooAMarginFromTheEdge) {
  opensOverThePanelAndTheItemsMenuDoesToo();
}

}  // namespace
}  // namespace gp::x11test
