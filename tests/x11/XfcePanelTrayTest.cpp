// The built program in a real desktop tray: XFCE's panel with its own
// status-notifier plugin, and with the separate status-notifier plugin, on a
// display, window manager and session bus of the test's own. The item shows
// in the panel, and the panel reads its menu a few times, not in a loop; a
// click opens the popover beside the panel at the item, at one and at two
// pixels a point (where the panel gives its click in its own halved pixels);
// the plugin that shows the menu on a left click offers the app's actions,
// and its "Show Sessions" opens the popover at the item.
#include <gtest/gtest.h>
#include <systemd/sd-bus.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/foundation/Files.h"
#include "platform/foundation/Process.h"
#include "tests/support/OwnProcessView.h"
#include "tests/support/PollUntil.h"
#include "tests/support/TempDir.h"
#include "tests/x11/BuiltProgram.h"
#include "tests/x11/DisplayProbe.h"
#include "tests/x11/TestServers.h"
#include "tests/x11/XfcePanelConfig.h"

namespace gp::x11test {
namespace {

constexpr const char* kXfconfd = "/usr/lib/x86_64-linux-gnu/xfce4/xfconf/xfconfd";
// In points; at two pixels a point the display has twice as many pixels.
constexpr int kXfcePanelHeight = 28;
constexpr int kXfceScreenWidth = 1280, kXfceScreenHeight = 800;

// A child of the test's, stopped with its process group when this goes.
struct Child {
  pid_t pid = -1;
  ~Child() {
    if (pid <= 0) return;
    ::kill(-pid, SIGTERM);
    (void)waitFor(pid, 5);
  }
};

struct Plugin {
  const char* name;    // the panel's name for it
  const char* module;  // the library it loads
};

const Plugin kSystray{"systray", "libsystray.so"};

class XfcePanelFixture : public ::testing::Test {
 protected:
  // Starts `argv` with the test's display, bus and configuration; output to `log` in the home.
  std::unique_ptr<Child> run(const std::vector<std::string>& argv, const std::string& log) {
    std::vector<std::string> env = {"DISPLAY=" + display->name, "HOME=" + home.path(),
                                    "XDG_CONFIG_HOME=" + home.file("config"), "DBUS_SESSION_BUS_ADDRESS=" + bus->address,
                                    "PATH=/usr/bin:/bin", "GDK_SCALE=" + std::to_string(scale)};
    SpawnOptions options;
    options.input = StdStream::Null;
    options.newProcessGroup = true;
    std::vector<std::string> shell = {"/bin/sh", "-c", "exec \"$@\" >\"$0\" 2>&1", home.file(log)};
    shell.insert(shell.end(), argv.begin(), argv.end());
    auto pid = spawn(shell, &env, options);
    auto child = std::make_unique<Child>();
    if (pid) child->pid = *pid;
    return child;
  }
  bool nameOwned(const char* name) {
    sd_bus* b = nullptr;
    if (sd_bus_new(&b) < 0) return false;
    int has = 0;
    if (sd_bus_set_address(b, bus->address.c_str()) >= 0 && sd_bus_set_bus_client(b, 1) >= 0 && sd_bus_start(b) >= 0) {
      sd_bus_message* reply = nullptr;
      if (sd_bus_call_method(b, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "NameHasOwner",
                             nullptr, &reply, "s", name) >= 0)
        (void)sd_bus_message_read(reply, "b", &has);
      sd_bus_message_unref(reply);
    }
    sd_bus_flush_close_unref(b);
    return has != 0;
  }
  // The display, a window manager, the bus and XFCE's panel with the plugin
  // along the top or bottom, up and drawn; `before` holds its strip then.
  // At `pixelsPerPoint` 2 the panel draws at twice the size (GDK_SCALE) and
  // the desktop's resources say 192 dots an inch, as XFCE's scaling sets
  // them. Skips when a program is missing.
  void startPanel(const Plugin& plugin, bool atBottom, int pixelsPerPoint = 1) {
    scale = pixelsPerPoint;
    const std::string library = std::string("/usr/lib/x86_64-linux-gnu/xfce4/panel/plugins/") + plugin.module;
    for (const std::string& program : {std::string("/usr/bin/xfce4-panel"), std::string(kXfconfd), library,
                                       std::string("/usr/bin/dbus-monitor")})
      if (::access(program.c_str(), X_OK) != 0 && ::access(program.c_str(), R_OK) != 0)
        GTEST_SKIP() << program << " is missing (scripts/setup installs it)";
    display = VirtualDisplay::start(kXfceScreenWidth * scale, kXfceScreenHeight * scale);
    ASSERT_TRUE(display) << "Xvfb did not start";
    manager = WindowManager::start(display->name);
    ASSERT_TRUE(manager);
    bus = PrivateBus::start(PrivateBus::Services::Installed);  // the panel starts its settings store on demand
    ASSERT_TRUE(bus) << "dbus-daemon did not start";
    probe = std::make_unique<DisplayProbe>(display->name);
    ASSERT_TRUE(probe->ok());
    if (scale != 1) probe->setRootText("RESOURCE_MANAGER", "Xft.dpi:\t" + std::to_string(96 * scale) + "\n");
    const std::string channels = home.file("config/xfce4/xfconf/xfce-perchannel-xml");
    ASSERT_TRUE(files::makeDirs(channels).ok());
    std::vector<std::string> plugins{plugin.name};
    if (withTasklist) plugins.insert(plugins.begin(), "tasklist");
    ASSERT_TRUE(files::writeAtomic(files::joinPath(channels, "xfce4-panel.xml"),
                                   xfcePanelConfig(plugins, kXfcePanelHeight, atBottom))
                    .ok());
    xfconfd = run({kXfconfd}, "xfconfd.log");
    ASSERT_TRUE(test::pollUntil([&] { return nameOwned("org.xfce.Xfconf"); })) << "xfconfd did not start";
    panel = run({"xfce4-panel"}, "panel.log");
    ASSERT_TRUE(test::pollUntil([&] { return nameOwned("org.kde.StatusNotifierWatcher"); }, 20))
        << "the panel's plugin never took the tray: " << home.read("panel.log");
    stripTop = atBottom ? (kXfceScreenHeight - kXfcePanelHeight) * scale : 0;
    // The panel is up once its strip is one even colour, not the root's.
    ASSERT_TRUE(test::pollUntil([&] {
      before = probe->capture(0, stripTop, kXfceScreenWidth * scale, kXfcePanelHeight * scale);
      if (!before) return false;
      const Rgba8 a = before->pixel(100, 10), b = before->pixel(500, 20), c = before->pixel(300, 5);
      return a == b && b == c && a.r + a.g + a.b > 150;
    }, 20)) << "the panel never showed";
  }
  // How many pixels of the panel's strip differ from `before`, and the
  // rightmost column that does.
  std::pair<int, int> stripChanges() {
    auto now = probe->capture(0, stripTop, kXfceScreenWidth * scale, kXfcePanelHeight * scale);
    int differ = 0, right = -1;
    for (int y = 0; now && y < kXfcePanelHeight * scale; ++y)
      for (int x = 0; x < kXfceScreenWidth * scale; ++x) {
        Rgba8 a = before->pixel(x, y), b = now->pixel(x, y);
        if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 60) {
          ++differ;
          right = std::max(right, x);
        }
      }
    return {differ, right};
  }

  // The dbusmenu method calls the monitor saw so far.
  int menuCalls() {
    std::ifstream in(home.file("monitor.log"));
    std::string line;
    int calls = 0;
    while (std::getline(in, line))
      if (line.rfind("mc", 0) == 0 && line.find("com.canonical.dbusmenu") != std::string::npos) ++calls;
    return calls;
  }

  test::TempDir home;
  std::unique_ptr<VirtualDisplay> display;
  std::unique_ptr<WindowManager> manager;
  std::unique_ptr<PrivateBus> bus;
  std::unique_ptr<DisplayProbe> probe;
  std::unique_ptr<Child> xfconfd, panel;
  std::optional<Image> before;
  int stripTop = 0;
  int scale = 1;
  bool withTasklist = false;  // the panel's window buttons left of the tray
};

class XfcePanelTrayTest : public XfcePanelFixture, public ::testing::WithParamInterface<Plugin> {};

TEST_P(XfcePanelTrayTest, TheItemShowsInThePanelWhichReadsItsMenuWithoutALoop) {
  GP_REQUIRE_OWN_PROCESS_VIEW();
  const Plugin plugin = GetParam();
  ASSERT_NO_FATAL_FAILURE(startPanel(plugin, false));
  if (IsSkipped()) return;
  auto monitor = run({"dbus-monitor", "--address", bus->address, "--profile"}, "monitor.log");
  DisplayProbe& probe = *this->probe;

  BuiltProgram app;
  ASSERT_TRUE(files::makeDirs(home.file("app")).ok());
  ASSERT_TRUE(app.start(home.file("app"), display->name, bus->address).ok());
  // The item learns the tray shows it and puts its own window away.
  ASSERT_TRUE(test::pollUntil([&] {
    xcb_window_t own = probe.findNamed(probe.topLevels(), "", "_NET_WM_WINDOW_TYPE_DOCK");
    return own && !probe.viewable(own);
  }, 20)) << "the capsule stayed in a window of its own";
  // The panel draws it: its strip changes where the item sits.
  ASSERT_TRUE(test::pollUntil([&] { return stripChanges().first > 40; }, 20)) << "the panel never drew the item";
  if (const char* folder = ::getenv("GP_TEST_SCREENSHOTS"); folder && *folder)
    if (auto shot = probe.capture(0, 0, 1280, 60)) (void)shot->writePng(files::joinPath(folder, std::string("xfce-") + plugin.name + ".png"));

  // A host lays the menu out once or twice and asks again when it opens it:
  // a handful of calls over three seconds, not thousands.
  ::sleep(3);
  const int calls = menuCalls();
  EXPECT_LE(calls, 12) << "the panel and the item call each other in a loop";
  EXPECT_TRUE(nameOwned("org.kde.StatusNotifierWatcher"));
}

// Whether the frame lies wholly on the screen and the popover's log says so.
struct Placed {
  DisplayProbe::Frame frame;
  std::string log;
};

// The plugin's item, once the panel drew it, and a real click on it: the
// popover that opens, over the panel and at the item, in pixels.
class XfceBottomPanelTest : public XfcePanelFixture {
 protected:
  // The item's middle in pixels, once the panel drew it.
  std::pair<int, int> startAppAndFindItem() {
    EXPECT_TRUE(files::makeDirs(home.file("app")).ok());
    EXPECT_TRUE(app.start(home.file("app"), display->name, bus->address).ok());
    std::pair<int, int> drawn;
    // Drawn whole: as many changed pixels as an icon has, reaching past
    // the panel's own edge, and the same twice in a row.
    std::pair<int, int> last{-1, -1};
    EXPECT_TRUE(test::pollUntil([&] {
      drawn = stripChanges();
      const bool same = drawn == last;
      last = drawn;
      return same && drawn.first > 40 * scale && drawn.second > 12 * scale;
    }, 20)) << "the panel never drew the item";
    // A little left of its rightmost drawn column, in the strip's middle.
    return {drawn.second - 8 * scale, stripTop + kXfcePanelHeight * scale / 2};
  }
  std::string placementLog() { return home.read("app/.claude/glimmerpod/popover-debug.log"); }
  // The popover once shown and pinned over the panel; none when it never came.
  std::optional<DisplayProbe::Frame> popoverFrame(int tries, const std::function<void()>& open) {
    xcb_window_t popover = 0;
    std::optional<DisplayProbe::Frame> at;
    for (int attempt = 0; attempt < tries && !at; ++attempt) {
      open();
      test::pollUntil([&] {
        popover = probe->findClient("Glimmerpod", "_NET_WM_WINDOW_TYPE_UTILITY");
        at = popover && probe->viewable(popover) ? probe->frame(popover) : std::nullopt;
        return at.has_value();
      }, 5);
    }
    if (!at) return at;
    // Pinned on the work area's bottom edge within a moment of showing.
    const std::vector<uint32_t> area = probe->cardinals(probe->root(), "_NET_WORKAREA");
    const int workBottom = area.size() >= 4 ? static_cast<int>(area[1] + area[3]) : 0;
    test::pollUntil([&] {
      at = probe->frame(popover);
      return at && at->y + static_cast<int>(at->height) == workBottom;
    }, 3);
    return at;
  }
  // Stands on the panel at the item, wholly on the screen, and says so in its log.
  void expectBesideTheItem(const DisplayProbe::Frame& at, int itemX) {
    const std::vector<uint32_t> area = probe->cardinals(probe->root(), "_NET_WORKAREA");
    ASSERT_GE(area.size(), 4u);
    const int workBottom = static_cast<int>(area[1] + area[3]);
    const int screenWidth = kXfceScreenWidth * scale, screenBottom = kXfceScreenHeight * scale;
    EXPECT_GE(workBottom, screenBottom - kXfcePanelHeight * scale - 2) << "the panel's strut is not along the bottom";
    const int bottom = at.y + static_cast<int>(at.height), right = at.x + static_cast<int>(at.width);
    EXPECT_EQ(bottom, workBottom) << "the popover does not stand on the panel\n" << placementLog();
    EXPECT_GE(at.y, 0);
    EXPECT_LE(right, screenWidth - 8 * scale) << "closer than 8 points to the right edge";
    // At the item, or held 8 points inside the screen's edge beside it.
    EXPECT_TRUE(at.x <= std::max(itemX, 8 * scale) && right >= itemX - 20 * scale)
        << "the popover is not at the item " << itemX << ": " << at.x << ".." << right;
    const std::string log = placementLog();
    const std::size_t clamp = log.rfind("after clamp ");
    ASSERT_NE(clamp, std::string::npos) << log;
    EXPECT_NE(log.find("onScreen=1 inWorkArea=1", clamp), std::string::npos) << log;
    EXPECT_NE(log.find("edge=bottom"), std::string::npos) << log;
  }
  void shoot(const std::string& name) {
    if (const char* folder = ::getenv("GP_TEST_SCREENSHOTS"); folder && *folder) {
      test::pollUntil([] { return false; }, 0.5);
      if (auto shot = probe->capture(0, 0, kXfceScreenWidth * scale, kXfceScreenHeight * scale))
        (void)shot->writePng(files::joinPath(folder, name + ".png"));
    }
  }
  BuiltProgram app;
};

// With the panel's own tray plugin, which activates the item on a click and
// gives the point in its own pixels: at two pixels a point, half the root's.
class XfceScaledPanelTest : public XfceBottomPanelTest, public ::testing::WithParamInterface<int> {};

TEST_P(XfceScaledPanelTest, AClickOnTheItemInABottomPanelOpensThePopoverAboveThePanelAtTheItem) {
  GP_REQUIRE_OWN_PROCESS_VIEW();
  ASSERT_NO_FATAL_FAILURE(startPanel(kSystray, true, GetParam()));
  if (IsSkipped()) return;
  const auto [itemX, itemY] = startAppAndFindItem();
  if (HasFailure()) return;
  // The panel tells the item where the click was when it is let go.
  auto at = popoverFrame(3, [&] { probe->click(itemX, itemY); });
  ASSERT_TRUE(at) << "no popover came after clicks at " << itemX << "," << itemY << "\n" << placementLog();
  expectBesideTheItem(*at, itemX);
  shoot("xfce-bottom-systray-x" + std::to_string(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Scales, XfceScaledPanelTest, ::testing::Values(1, 2),
                         [](const ::testing::TestParamInfo<int>& p) { return "x" + std::to_string(p.param); });

// The panel's window buttons beside its tray: the popover, opened and closed
// five times, never gets a button there (the manager drops a window's states
// as it unmaps it: each opening carries them again), and keeps its states
// and its place on every desktop at every opening.
class XfceTasklistTest : public XfceBottomPanelTest, public ::testing::WithParamInterface<int> {};

TEST_P(XfceTasklistTest, ThePopoverOpenedFiveTimesNeverShowsInTheTaskbar) {
  GP_REQUIRE_OWN_PROCESS_VIEW();
  withTasklist = true;
  ASSERT_NO_FATAL_FAILURE(startPanel(kSystray, true, GetParam()));
  if (IsSkipped()) return;
  (void)startAppAndFindItem();
  if (HasFailure()) return;
  // The main window opens at launch with a button of its own; closed, it is
  // put away and its button goes (the tray moves over).
  xcb_window_t main = 0;
  ASSERT_TRUE(test::pollUntil([&] {
    main = probe->findClient("Glimmerpod", "_NET_WM_WINDOW_TYPE_NORMAL");
    return main && probe->viewable(main);
  }, 10));
  probe->sendDeleteRequest(main);
  ASSERT_TRUE(test::pollUntil([&] { return !probe->viewable(main); }));
  // Where the tray settles: the same twice, half a second apart.
  std::pair<int, int> drawn, last{-1, -1};
  ASSERT_TRUE(test::pollUntil([&] {
    test::pollUntil([] { return false; }, 0.5);
    drawn = stripChanges();
    return std::exchange(last, drawn) == drawn && drawn.first > 40 * scale && drawn.second > 12 * scale;
  }, 10));
  const int itemX = drawn.second - 8 * scale, itemY = stripTop + kXfcePanelHeight * scale / 2;
  // The panel as it is with no window of ours shown: no window buttons, the
  // tray beside them; the same twice in a row. A button would put itself
  // before the tray and move it along.
  auto buttons = [&] { return probe->capture(0, stripTop, kXfceScreenWidth * scale, kXfcePanelHeight * scale); };
  auto differing = [&](const Image& a, const Image& b) {
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
      for (int x = 0; x < a.width(); ++x) {
        const Rgba8 p = a.pixel(x, y), q = b.pixel(x, y);
        n += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 60;
      }
    return n;
  };
  std::optional<Image> empty;
  ASSERT_TRUE(test::pollUntil([&] {
    auto now = buttons();
    const bool same = now && empty && differing(*now, *empty) == 0;
    empty = std::move(now);
    return same;
  }, 10));

  auto sorted = [](std::vector<uint32_t> v) {
    std::sort(v.begin(), v.end());
    return v;
  };
  std::vector<uint32_t> first;
  for (int opening = 1; opening <= 5; ++opening) {
    SCOPED_TRACE("opening " + std::to_string(opening));
    auto at = popoverFrame(3, [&] { probe->click(itemX, itemY); });
    ASSERT_TRUE(at) << "no popover after clicks at " << itemX << "," << itemY << " (" << drawn.first
                    << " changed pixels, the last at " << stripChanges().second << " now)\n" << placementLog();
    const xcb_window_t popover = probe->findClient("Glimmerpod", "_NET_WM_WINDOW_TYPE_UTILITY");
    const std::vector<uint32_t> states = sorted(probe->cardinals(popover, "_NET_WM_STATE"));
    if (opening == 1) first = states;
    EXPECT_EQ(states, first) << "the states changed since the first opening";
    EXPECT_NE(std::find(states.begin(), states.end(), probe->atom("_NET_WM_STATE_SKIP_TASKBAR")), states.end());
    EXPECT_EQ(probe->cardinals(popover, "_NET_WM_DESKTOP"), std::vector<uint32_t>{0xFFFFFFFF});
    // The panel had a moment to add a button, were it to.
    test::pollUntil([] { return false; }, 0.4);
    auto now = buttons();
    ASSERT_TRUE(now);
    // (The item itself may look pressed meanwhile.)
    EXPECT_LT(differing(*now, *empty), 24 * 24 * scale * scale) << "the taskbar shows a button while the popover is open";
    if (opening == 2) shoot("xfce-tasklist-popover-x" + std::to_string(GetParam()));
    // Closed as it was opened, by a click on the item.
    probe->click(itemX, itemY);
    ASSERT_TRUE(test::pollUntil([&] { return !probe->viewable(popover); })) << "a click on the item left it open";
    test::pollUntil([] { return false; }, 0.2);
  }
}

INSTANTIATE_TEST_SUITE_P(Scales, XfceTasklistTest, ::testing::Values(1, 2),
                         [](const ::testing::TestParamInfo<int>& p) { return "x" + std::to_string(p.param); });

// The separate status-notifier plugin shows the item's menu on a left click
// and never activates it: the menu holds the app's actions, and its first
// opens the popover where the item was clicked.
TEST_F(XfceBottomPanelTest, TheMenuOfAPluginThatNeverActivatesOpensThePopoverAtTheItem) {
  GP_REQUIRE_OWN_PROCESS_VIEW();
  ASSERT_NO_FATAL_FAILURE(startPanel(Plugin{"sntray", "libsntray-xfce.so"}, true, 2));
  if (IsSkipped()) return;
  const auto [itemX, itemY] = startAppAndFindItem();
  if (HasFailure()) return;
  // The panel's menu: a window of its own, over the panel, that is not ours.
  const std::vector<xcb_window_t> shownBefore = probe->viewableTopLevels();
  std::optional<DisplayProbe::Frame> menu;
  for (int attempt = 0; attempt < 3 && !menu; ++attempt) {
    probe->click(itemX, itemY);
    test::pollUntil([&] {
      for (xcb_window_t w : probe->viewableTopLevels()) {
        if (std::find(shownBefore.begin(), shownBefore.end(), w) != shownBefore.end()) continue;
        const std::vector<uint32_t> type = probe->cardinals(w, "_NET_WM_WINDOW_TYPE");
        const uint32_t popup = probe->atom("_NET_WM_WINDOW_TYPE_POPUP_MENU"),
                       dropdown = probe->atom("_NET_WM_WINDOW_TYPE_DROPDOWN_MENU");
        if (std::find(type.begin(), type.end(), popup) == type.end() &&
            std::find(type.begin(), type.end(), dropdown) == type.end())
          continue;
        if (auto f = probe->frame(w); f && f->height > 40u) menu = f;
      }
      return menu.has_value();
    }, 5);
  }
  ASSERT_TRUE(menu) << "the panel showed no menu after clicks at " << itemX << "," << itemY;
  shoot("xfce-sntray-menu-x2");
  // Its first entry ("Show Sessions"), a little below its top edge.
  const int entryX = menu->x + static_cast<int>(menu->width) / 2;
  const int entryY = menu->y + 12 * scale;
  auto at = popoverFrame(1, [&] { probe->click(entryX, entryY); });
  ASSERT_TRUE(at) << "no popover after choosing the menu's entry at " << entryX << "," << entryY << "\n"
                  << placementLog();
  expectBesideTheItem(*at, itemX);
  shoot("xfce-sntray-popover-x2");
}

INSTANTIATE_TEST_SUITE_P(Plugins, XfcePanelTrayTest,
                         ::testing::Values(kSystray, Plugin{"sntray", "libsntray-xfce.so"}),
                         [](const ::testing::TestParamInfo<Plugin>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace gp::x11test
