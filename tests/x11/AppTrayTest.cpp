// The built program on a virtual display with a tray on a private session
// bus: a home without any scene, one session in it, and the tray's Activate
// opening the popover under the click, as the placement log records.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/dbus/SessionBus.h"
#include "platform/foundation/Process.h"

#include "tests/support/OwnProcessView.h"
#include "tests/x11/AppOnDisplay.h"

namespace gp::x11test {
namespace {

using AppTrayTest = AppOnDisplay;

// How many connections of process `pid` are on the bus at `address`.
int connectionsOf(MainLoop& loop, const std::string& address, pid_t pid) {
  auto connected = dbus::SessionBus::connect(loop, address);
  if (!connected) return -1;
  sd_bus* bus = (*connected)->bus();
  char** names = nullptr;
  int count = 0;
  if (sd_bus_list_names(bus, &names, nullptr) >= 0 && names) {
    for (char** n = names; *n; ++n) {
      sd_bus_creds* creds = nullptr;
      pid_t owner = 0;
      if ((*n)[0] == ':' && sd_bus_get_name_creds(bus, *n, SD_BUS_CREDS_PID, &creds) >= 0 &&
          sd_bus_creds_get_pid(creds, &owner) >= 0 && owner == pid)
        ++count;
      sd_bus_creds_unref(creds);
      free(*n);
    }
    free(names);
  }
  return count;
}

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
  EXPECT_EQ(connectionsOf(loop, bus->address, *app.pid()), 1);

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
