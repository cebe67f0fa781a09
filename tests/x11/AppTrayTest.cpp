// The built program on a virtual display with a tray on a private session
// bus: a home without any scene, one session in it, and the tray's Activate
// opening the popover under the click, as the placement log records.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/dbus/SessionBus.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Process.h"
#include "platform/system/ProcStat.h"

#include "tests/support/BusConnections.h"
#include "tests/support/OwnProcessView.h"
#include "tests/x11/AppOnDisplay.h"

namespace gp::x11test {
namespace {

using AppTrayTest = AppOnDisplay;

TEST_F(AppTrayTest, TheTraysActivateOpensThePopoverWithTheSessionUnderTheClick) {
  GP_REQUIRE_OWN_PROCESS_VIEW();
  ASSERT_NO_FATAL_FAILURE(startServers(false));
  ASSERT_NO_FATAL_FAILURE(startSession("tray-e2e", "Tray end to end"));
  ASSERT_NO_FATAL_FAILURE(launch());

  ASSERT_NO_FATAL_FAILURE(trayCall("Activate", 700, 12));
  ASSERT_TRUE(pumpUntil([&] { return popoverLog().find("after clamp") != std::string::npos; })) << popoverLog();
  const std::string text = popoverLog();
  // The program sees only the processes of the test's own view: the one
  // session, whatever else runs on the machine.
  const std::size_t open = text.find(" open rows=");
  ASSERT_NE(open, std::string::npos) << text;
  EXPECT_EQ(std::atoi(text.c_str() + open + 11), 1) << text;
  EXPECT_NE(text.find(" screen={{0, 0}, {1280, 800}} anchorX=700 band=12 ", open), std::string::npos) << text;
  EXPECT_NE(text.find(" after show isShown=1 "), std::string::npos) << text;

  // A window of ours is on screen right under the click.
  ASSERT_TRUE(pumpUntil([&] {
    for (xcb_window_t w : probe->viewableTopLevels()) {
      auto f = probe->frame(w);
      if (f && f->x <= 700 && f->x + static_cast<int>(f->width) >= 700 && f->y >= 12 && f->y <= 14 &&
          f->height > 200)
        return true;
    }
    return false;
  })) << "no popover window below the click";

  // A second Activate closes it.
  ASSERT_NO_FATAL_FAILURE(trayCall("Activate", 700, 12));
  ASSERT_TRUE(pumpUntil([&] { return popoverLog().find("didClose") != std::string::npos; })) << popoverLog();

  // The tray, the portal, the desktop's colours and the accessibility bus's
  // address are asked over one connection of the program's.
  ASSERT_TRUE(app.pid());
  auto asker = dbus::SessionBus::connect(loop, bus->address);
  ASSERT_TRUE(asker) << asker.error().message;
  auto connections = test::connectionsOf(**asker, *app.pid());
  ASSERT_TRUE(connections) << connections.error().message;
  EXPECT_EQ(*connections, 1u);

  EXPECT_EQ(terminate(), std::optional<int>(0));
}

TEST_F(AppTrayTest, TheTraysMenuHoldsQuitAndItsClickEndsTheApp) {
  GP_REQUIRE_OWN_PROCESS_VIEW();
  ASSERT_NO_FATAL_FAILURE(startServers(false));
  ASSERT_NO_FATAL_FAILURE(startSession("tray-menu", "Tray menu"));
  ASSERT_NO_FATAL_FAILURE(launch());
  const std::string service = watcher->registered.front();

  // The square pictures and the counts in words, once the first refresh has
  // counted the session (until then the item shows the capsule as drawn).
  const auto square = [&] {
    for (const TrayPixmap& p : *watcher->icon)
      if (p.width != p.height) return false;
    return !watcher->icon->empty();
  };
  watcher->readIcon(service);
  ASSERT_TRUE(pumpUntil([&] {
    if (!watcher->icon) return false;  // the answer is on its way
    if (square()) return true;
    watcher->icon.reset();
    watcher->readIcon(service);
    return false;
  })) << "the item never showed square pictures";
  watcher->readText(service);
  ASSERT_TRUE(pumpUntil([&] {
    if (!watcher->title || !watcher->toolTip) return false;
    if (*watcher->title == "Glimmerpod — Needs Attention 1") return true;
    watcher->title.reset();
    watcher->toolTip.reset();
    watcher->readText(service);
    return false;
  })) << "the title never counted the session";
  EXPECT_EQ(*watcher->title, "Glimmerpod — Needs Attention 1");
  EXPECT_EQ(watcher->toolTip->second, "Needs Attention 1");

  // The menu the capsule's right click shows, as the tray reads it.
  watcher->readMenu(service);
  ASSERT_TRUE(pumpUntil([&] { return watcher->menu.has_value(); })) << "no menu layout";
  std::optional<int> quit;
  for (const auto& e : watcher->menu->entries)
    if (e.label == "Quit Glimmerpod" && e.enabled && e.visible) quit = e.id;
  ASSERT_TRUE(quit) << "no \"Quit Glimmerpod\" in the tray's menu";
  watcher->menuEvent(service, *quit, "clicked");
  ASSERT_TRUE(pumpUntil([&] { return watcher->menuReplies == 1; }));
  auto code = waitFor(*app.pid(), 10);
  app.forget();
  ASSERT_TRUE(code.ok()) << "the app did not end";
  EXPECT_EQ(*code, 0);
}

// How many times `what` occurs in `text`.
std::size_t count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
  return n;
}

// The entries a host shows, separators as "-".
std::vector<std::string> labels(const TrayWatcher::MenuLayout& menu) {
  std::vector<std::string> out;
  for (const auto& e : menu.entries)
    if (e.visible) out.push_back(e.type == "separator" ? "-" : e.label);
  return out;
}

std::optional<int> entryId(const TrayWatcher::MenuLayout& menu, const std::string& label) {
  for (const auto& e : menu.entries)
    if (e.label == label && e.enabled && e.visible) return e.id;
  return std::nullopt;
}

// A host that draws the menu itself and never activates the item still
// reaches everything: the sessions at the item, the main window, Settings.
TEST_F(AppTrayTest, TheTraysMenuHoldsTheAppsActionsAndShowSessionsOpensThePopoverAtTheItem) {
  GP_REQUIRE_OWN_PROCESS_VIEW();
  ASSERT_NO_FATAL_FAILURE(startServers(true));
  ASSERT_NO_FATAL_FAILURE(startSession("tray-actions", "Tray actions"));
  ASSERT_NO_FATAL_FAILURE(launch());
  const std::string service = watcher->registered.front();
  watcher->readMenu(service);
  ASSERT_TRUE(pumpUntil([&] { return watcher->menu.has_value(); })) << "no menu layout";
  const TrayWatcher::MenuLayout menu = *watcher->menu;
  EXPECT_EQ(labels(menu), (std::vector<std::string>{"Show Sessions", "Open Home", "Settings…", "-", "Quit Glimmerpod"}));
  // The main window that opens at launch, put away first.
  xcb_window_t main = 0;
  ASSERT_TRUE(pumpUntil([&] {
    main = probe->findClient("Glimmerpod", "_NET_WM_WINDOW_TYPE_NORMAL");
    return main && probe->viewable(main);
  })) << "no main window";
  probe->sendDeleteRequest(main);
  ASSERT_TRUE(pumpUntil([&] { return !probe->viewable(main); }));

  // The user clicks the item at the panel's far end and the host opens the
  // menu: the pointer is on the item then.
  probe->moveTo(1100, 6);
  watcher->aboutToShow(service, 0);
  ASSERT_TRUE(pumpUntil([&] { return watcher->needsUpdate.has_value(); }));
  const std::optional<int> show = entryId(menu, "Show Sessions");
  ASSERT_TRUE(show);
  probe->moveTo(1080, 40);  // onto the menu's entry
  watcher->menuEvent(service, *show, "clicked");
  xcb_window_t popover = 0;
  std::optional<DisplayProbe::Frame> at;
  // The window may show a moment before its final place: wait for that.
  const auto atTheItem = [&] {
    const int right = at ? at->x + static_cast<int>(at->width) : 0;
    return at && at->y <= 8 && at->x <= 1100 && right >= 1100 - 20 && right <= 1280 - 8;
  };
  EXPECT_TRUE(pumpUntil([&] {
    popover = probe->findClient("Glimmerpod", "_NET_WM_WINDOW_TYPE_UTILITY");
    at = popover && probe->viewable(popover) ? probe->frame(popover) : std::nullopt;
    return atTheItem();
  })) << "the popover is not at the item, inside the screen's edge: "
      << (at ? std::to_string(at->x) + "," + std::to_string(at->y) + " " + std::to_string(at->width) : "none")
      << "\n" << popoverLog();
  ASSERT_TRUE(at);
  // The server may show the window before the app has logged where it put it.
  EXPECT_TRUE(pumpUntil([&] { return popoverLog().find("onScreen=1 inWorkArea=1") != std::string::npos; }))
      << popoverLog();
  screenshot("tray-menu-show-sessions");

  // Settings: the popover goes, the main window comes back on its tab.
  const std::optional<int> settings = entryId(menu, "Settings…");
  ASSERT_TRUE(settings);
  watcher->menuEvent(service, *settings, "clicked");
  ASSERT_TRUE(pumpUntil([&] { return probe->viewable(main) && !probe->viewable(popover); }))
      << "Settings did not bring the main window instead of the popover";
  EXPECT_NE(popoverLog().find("didClose"), std::string::npos);

  // A host that says the menu "opened" instead: the item is where the
  // pointer was then, at the panel's other end now.
  probe->moveTo(200, 6);
  const int replies = watcher->menuReplies;
  watcher->menuEvent(service, 0, "opened");
  ASSERT_TRUE(pumpUntil([&] { return watcher->menuReplies > replies; }));
  probe->moveTo(220, 60);
  watcher->menuEvent(service, *show, "clicked");
  ASSERT_TRUE(pumpUntil([&] {
    at = probe->viewable(popover) ? probe->frame(popover) : std::nullopt;
    return at && at->x < 200;
  })) << popoverLog();
  EXPECT_GE(at->x + static_cast<int>(at->width), 200);
  EXPECT_EQ(terminate(), std::optional<int>(0));
}

// At two pixels a point a panel may give its click in its own pixels, half
// the root's (XFCE's): the popover opens at the item, above the bottom edge
// and wholly on the screen, whether the pointer is still on the item or not.
TEST_F(AppTrayTest, AtTwicethePixelsAClickInThePanelsOwnPixelsOpensThePopoverAtTheItem) {
  GP_REQUIRE_OWN_PROCESS_VIEW();
  ASSERT_NO_FATAL_FAILURE(startServers(false, 2));
  ASSERT_NO_FATAL_FAILURE(startSession("tray-scaled", "Tray scaled"));
  ASSERT_NO_FATAL_FAILURE(launch());
  struct Case {
    const char* what;
    int pointerX, pointerY;
  } cases[] = {{"the pointer on the item", 2040, 1570}, {"the pointer gone from it", 1280, 800}};
  std::size_t closes = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    probe->moveTo(c.pointerX, c.pointerY);
    ASSERT_NO_FATAL_FAILURE(trayCall("Activate", 1020, 785));
    std::optional<DisplayProbe::Frame> at;
    ASSERT_TRUE(pumpUntil([&] {
      for (xcb_window_t w : probe->viewableTopLevels()) {
        auto f = probe->frame(w);
        if (f && f->height > 400 && f->x <= 2040 && f->x + static_cast<int>(f->width) >= 2040) at = f;
      }
      return at && at->y + static_cast<int>(at->height) <= 1600;
    })) << "no popover at the item\n" << popoverLog();
    EXPECT_GE(at->y, 0);
    EXPECT_NEAR(at->y + static_cast<int>(at->height), 1570, 2) << "the popover does not stand on the click";
    EXPECT_LE(at->x + static_cast<int>(at->width), 2560 - 16);
    const std::string log = popoverLog();
    const std::size_t clamp = log.rfind("after clamp ");
    ASSERT_NE(clamp, std::string::npos) << log;
    EXPECT_NE(log.find("onScreen=1 inWorkArea=1", clamp), std::string::npos) << log;
    EXPECT_NE(log.rfind("edge=bottom"), std::string::npos) << log;
    if (c.pointerX == 2040) screenshot("tray-activate-x2");
    ASSERT_NO_FATAL_FAILURE(trayCall("Activate", 1020, 785));
    ++closes;
    ASSERT_TRUE(pumpUntil([&] { return count(popoverLog(), "didClose") == closes; })) << popoverLog();
    // The focus it gives back settles before the next click, as between a person's clicks.
    pumpUntil([] { return false; }, 0.5);
  }
  EXPECT_EQ(terminate(), std::optional<int>(0));
}

// Where no tray shows the item, on any desktop, the log says the capsule
// stands in for it; a tray that comes later takes the item, and when that
// tray goes the capsule's window comes back as it first was.
TEST_F(AppTrayTest, WithoutATrayTheLogSaysTheCapsuleStandsInUntilOneComes) {
  GP_REQUIRE_OWN_PROCESS_VIEW();
  // A manager, which drops a window's states as it unmaps it.
  ASSERT_NO_FATAL_FAILURE(startServers(true));
  watcher.reset();  // a bus without a tray
  ASSERT_TRUE(app.start(home.path(), display->name, bus->address, home.file("glimmerpod.log")).ok());
  const std::string standsIn =
      "GP app: no tray shows the status item, so the capsule stands in for it in a window of its own";
  ASSERT_TRUE(pumpUntil([&] { return home.read("glimmerpod.log").find(standsIn) != std::string::npos; }))
      << home.read("glimmerpod.log");
  xcb_window_t own = 0;
  ASSERT_TRUE(pumpUntil([&] {
    own = probe->findClient("Glimmerpod", "_NET_WM_WINDOW_TYPE_DOCK");
    return own && probe->viewable(own);
  })) << "the capsule's own window is not on screen";
  EXPECT_EQ(count(home.read("glimmerpod.log"), "no tray shows the status item"), 1u);

  watcher = std::make_unique<TrayWatcher>(loop, bus->address);
  ASSERT_TRUE(watcher->ok());
  ASSERT_TRUE(pumpUntil([&] { return !probe->viewable(own); })) << "the tray never took the item";
  EXPECT_NE(home.read("glimmerpod.log").find("GP app: a tray shows the status item now"), std::string::npos)
      << home.read("glimmerpod.log");

  // The tray goes: the capsule's window is back, above the others, on every
  // desktop and out of the taskbar as the first time.
  watcher.reset();
  ASSERT_TRUE(pumpUntil([&] { return probe->viewable(own); })) << "the capsule did not come back";
  const std::vector<uint32_t> states = probe->cardinals(own, "_NET_WM_STATE");
  for (const char* state : {"_NET_WM_STATE_ABOVE", "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"})
    EXPECT_NE(std::find(states.begin(), states.end(), probe->atom(state)), states.end()) << state;
  EXPECT_EQ(probe->cardinals(own, "_NET_WM_DESKTOP"), std::vector<uint32_t>{0xFFFFFFFF});
  EXPECT_EQ(terminate(), std::optional<int>(0));
}

// Without a tray the capsule stands at the top right of the work area, in
// the corner toasts come down from: a toast stands clear of it, its counts
// readable, at one and at two pixels a point.
class AppToastBesideCapsuleTest : public AppOnDisplay, public ::testing::WithParamInterface<int> {};

TEST_P(AppToastBesideCapsuleTest, AToastStandsClearOfTheCapsulesOwnWindow) {
  GP_REQUIRE_OWN_PROCESS_VIEW();
  const int scale = GetParam();
  ASSERT_NO_FATAL_FAILURE(startServers(false, scale));
  watcher.reset();  // a bus without a tray
  ASSERT_NO_FATAL_FAILURE(startSession("toast-e2e", "Toast beside the capsule"));
  const std::string tty = terminalNameFromPath(session->terminalPath());
  ASSERT_TRUE(files::writeAtomic(files::joinPath(dataDir(), "state-" + tty), "working\n").ok());
  ASSERT_TRUE(app.start(home.path(), display->name, bus->address, home.file("glimmerpod.log")).ok());
  xcb_window_t capsule = 0;
  ASSERT_TRUE(pumpUntil([&] {
    capsule = probe->findNamed(probe->topLevels(), "Glimmerpod", "_NET_WM_WINDOW_TYPE_DOCK");
    return capsule && probe->viewable(capsule);
  })) << "the capsule's own window is not on screen";
  // Seen working, then done: the toast comes.
  ASSERT_TRUE(pumpUntil([&] { return home.read("glimmerpod.log").find("+ toast-e2e") != std::string::npos; }))
      << home.read("glimmerpod.log");
  ASSERT_TRUE(files::writeAtomic(files::joinPath(dataDir(), "state-" + tty), "done\n").ok());
  ASSERT_TRUE(pumpUntil([&] { return home.read("glimmerpod.log").find("GP toast: done") != std::string::npos; }))
      << home.read("glimmerpod.log");
  // Slid in and at rest: inside the screen's right edge, still a moment.
  std::optional<DisplayProbe::Frame> toast, last;
  ASSERT_TRUE(pumpUntil([&] {
    last = std::exchange(toast, std::nullopt);
    for (xcb_window_t w : probe->viewableTopLevels()) {
      const auto types = probe->cardinals(w, "_NET_WM_WINDOW_TYPE");
      const auto f = probe->frame(w);
      if (!types.empty() && types[0] == probe->atom("_NET_WM_WINDOW_TYPE_NOTIFICATION") && f &&
          f->width == 356u * static_cast<unsigned>(scale))
        toast = f;
    }
    return toast && last == toast && toast->x + static_cast<int>(toast->width) <= 1280 * scale;
  })) << "no toast came to rest";
  const auto at = probe->frame(capsule);
  ASSERT_TRUE(at);
  const bool overlap = toast->x < at->x + static_cast<int>(at->width) && at->x < toast->x + static_cast<int>(toast->width) &&
                       toast->y < at->y + static_cast<int>(at->height) && at->y < toast->y + static_cast<int>(toast->height);
  EXPECT_FALSE(overlap) << "the toast at " << toast->x << "," << toast->y << " " << toast->width << "x" << toast->height
                        << " covers the capsule at " << at->x << "," << at->y << " " << at->width << "x" << at->height;
  EXPECT_GT(toast->y, at->y) << "the toast is not below the capsule";
  screenshot("toast-beside-capsule-x" + std::to_string(scale));
  EXPECT_EQ(terminate(), std::optional<int>(0));
}

INSTANTIATE_TEST_SUITE_P(Scales, AppToastBesideCapsuleTest, ::testing::Values(1, 2),
                         [](const ::testing::TestParamInfo<int>& p) { return "x" + std::to_string(p.param); });

TEST_F(AppTrayTest, WithoutASessionBusTheFirstLineSaysThereIsNoTrayIcon) {
  GP_REQUIRE_OWN_PROCESS_VIEW();
  display = VirtualDisplay::start();
  ASSERT_TRUE(display) << "Xvfb did not start (scripts/setup installs it)";
  const std::string log = home.file("glimmerpod.log");
  // No bus address and no user bus socket: a login without a session bus.
  ASSERT_TRUE(app.start(home.path(), display->name, "", log).ok());
  ASSERT_TRUE(pumpUntil([&] { return home.read("glimmerpod.log").find('\n') != std::string::npos; }));
  const std::string text = home.read("glimmerpod.log");
  const std::string first = text.substr(0, text.find('\n'));
  EXPECT_NE(first.find("GP app: no session bus, so no tray icon; the capsule shows in its own window ("),
            std::string::npos)
      << text;
  EXPECT_EQ(first.find("No medium found"), std::string::npos) << first;
}

}  // namespace
}  // namespace gp::x11test
