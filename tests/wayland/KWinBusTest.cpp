// The KDE backend's D-Bus half against stand-ins of KWin's scripting and
// KDE's global shortcuts on a private bus: the script we load and what it is
// told, reports taken only from KWin, one-off scripts for activation, the
// scripts unloaded when the backend goes, and hot keys registered, pressed,
// refused and let go.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/wayland/kde/KGlobalAccelHotKeys.h"
#include "platform/wayland/kde/KWinBackend.h"
#include "tests/wayland/DesktopStandIns.h"
#include "tests/wayland/WaylandBusFixture.h"

namespace gp::wayland::test {
namespace {

constexpr const char* kOneWindow = R"({"current": 1, "desktops": 2, "windows": [
  {"id": "{0b6c}", "pid": 4321, "x": 5, "y": 6, "width": 700, "height": 500, "title": "foot", "app": "foot",
   "desktop": 1, "x11": false, "active": true, "stacking": 1}]})";

class KWinBusTest : public WaylandBusFixture {
 protected:
  KWinDesktopOptions options() {
    KWinDesktopOptions o;
    o.scriptFolder = dir.file("runtime/kwin");
    o.log = &log;
    o.clock = &clock.media();
    return o;
  }
};

TEST_F(KWinBusTest, TheScriptReportsToUsAndOnlyKWinIsHeard) {
  StandInKWin kwin(loop, address());
  ASSERT_TRUE(kwin.ok());
  auto services = connectKWinDesktop(loop, *appBus, options());
  ASSERT_TRUE(services) << services.error().message;
  ASSERT_TRUE(pumpUntil([&] { return kwin.starts == 1; }));

  // A reporter a crashed run left is unloaded before ours is loaded.
  ASSERT_EQ(kwin.loaded.size(), 1u);
  EXPECT_EQ(kwin.unloaded, (std::vector<std::string>{kKWinReporterName}));
  const LoadedScript& script = kwin.loaded[0];
  EXPECT_EQ(script.plugin, kKWinReporterName);
  // The settings line names us; the rest is the script itself.
  EXPECT_EQ(script.text.rfind("const gp = {", 0), 0u);
  EXPECT_NE(script.text.find("\"service\":\"" + appName() + "\""), std::string::npos);
  EXPECT_NE(script.text.find("\"activate\":null"), std::string::npos);
  EXPECT_NE(script.text.find("callDBus(gp.service, gp.path, reportInterface, \"Report\""), std::string::npos);
  struct stat folder {};
  ASSERT_EQ(::stat(options().scriptFolder.c_str(), &folder), 0);
  EXPECT_EQ(folder.st_mode & 0777, 0700u);

  kwin.report(appName(), kOneWindow);
  ASSERT_TRUE(pumpUntil([&] { return kwin.replies == 1; }));
  EXPECT_EQ(kwin.lastError, "");
  auto windows = services->windowList->windows(WindowList::Option::All);
  ASSERT_EQ(windows.size(), 1u);
  EXPECT_EQ(windows[0].ownerPid, 4321);
  EXPECT_EQ(windows[0].bounds, (ScreenRect{5, 6, 700, 500}));

  // Anyone else on the bus is turned away and changes nothing.
  BusPeer stranger(loop, address());
  stranger.callString(appName(), kReportPath, kReportInterface, "Report", R"({"windows": []})");
  ASSERT_TRUE(pumpUntil([&] { return stranger.replies == 1; }));
  EXPECT_EQ(stranger.lastError, "org.freedesktop.DBus.Error.AccessDenied");
  EXPECT_EQ(services->windowList->windows(WindowList::Option::All).size(), 1u);
}

TEST_F(KWinBusTest, RaisingAWindowRunsAOneOffScriptThatIsUnloadedWhenDone) {
  StandInKWin kwin(loop, address());
  auto services = connectKWinDesktop(loop, *appBus, options());
  ASSERT_TRUE(services);
  ASSERT_TRUE(pumpUntil([&] { return kwin.starts == 1; }));
  kwin.report(appName(), kOneWindow);
  ASSERT_TRUE(pumpUntil([&] { return kwin.replies == 1; }));

  const auto number = services->windowList->windows(WindowList::Option::All).at(0).number;
  ASSERT_TRUE(services->workspace->raiseWindow(number));
  ASSERT_TRUE(pumpUntil([&] { return kwin.starts == 2; }));
  ASSERT_EQ(kwin.loaded.size(), 2u);
  const LoadedScript once = kwin.loaded[1];
  EXPECT_NE(once.plugin, kKWinReporterName);
  EXPECT_NE(once.text.find("\"activate\":\"{0b6c}\""), std::string::npos);

  kwin.done(appName(), once.plugin, true);
  ASSERT_TRUE(pumpUntil([&] { return kwin.unloaded.size() == 2; }));
  EXPECT_EQ(kwin.unloaded.back(), once.plugin);
  struct stat gone {};
  EXPECT_NE(::stat(once.path.c_str(), &gone), 0);

  // Switching desktops is a one-off too.
  ASSERT_TRUE(services->spaces->setCurrentSpace("Main", 2));
  ASSERT_TRUE(pumpUntil([&] { return kwin.starts == 3; }));
  EXPECT_NE(kwin.loaded[2].text.find("\"desktop\":2"), std::string::npos);

  // Going away unloads the reporter and what is still running.
  const std::string pending = kwin.loaded[2].plugin;
  services->backend.reset();
  ASSERT_TRUE(pumpUntil([&] { return kwin.unloaded.size() == 4; }));
  EXPECT_NE(std::find(kwin.unloaded.begin(), kwin.unloaded.end(), kKWinReporterName), kwin.unloaded.begin() + 1);
  EXPECT_NE(std::find(kwin.unloaded.begin(), kwin.unloaded.end(), pending), kwin.unloaded.end());
}

TEST_F(KWinBusTest, WithoutKWinTheLogSaysSoAndNothingIsSeen) {
  auto services = connectKWinDesktop(loop, *appBus, options());
  ASSERT_TRUE(services);
  ASSERT_TRUE(pumpUntil([&] { return !log.lines().empty(); }));
  EXPECT_NE(log.lines()[0].find("KWin is not on the session bus"), std::string::npos);
  EXPECT_TRUE(services->windowList->windows(WindowList::Option::All).empty());
}

constexpr std::uint32_t kKeyB = 0x0B;
constexpr std::uint32_t kKeyN = 0x2D;
constexpr std::uint32_t kCtrlAlt = HotKeyControl | HotKeyOption;
constexpr int kQtCtrlAltB = 0x04000000 | 0x08000000 | 'B';

TEST_F(KWinBusTest, GlobalShortcutsFireOnlyFromKGlobalAccelAndATakenOneIsRefusedLater) {
  StandInGlobalAccel accel(loop, address());
  ASSERT_TRUE(accel.ok());
  KGlobalAccelHotKeys keys(*appBus, &log);
  ASSERT_TRUE(keys.start());
  std::vector<HotKeyId> refused;
  keys.onLateRefusal([&](HotKeyId id) { refused.push_back(id); });
  int shows = 0, nexts = 0;
  auto show = keys.registerNamedHotKey({"show-list", "Show the list"}, kKeyB, kCtrlAlt, [&] { ++shows; });
  ASSERT_TRUE(show);
  ASSERT_TRUE(pumpUntil([&] { return accel.shortcuts.contains("show-list"); }));
  EXPECT_EQ(accel.shortcuts["show-list"], kQtCtrlAltB);
  EXPECT_EQ(accel.registered, (std::vector<std::string>{"glimmerpod/show-list/Show the list"}));

  accel.press("glimmerpod", "show-list");
  ASSERT_TRUE(pumpUntil([&] { return shows == 1; }));
  // Another component's action, and a forged signal from someone else, do nothing.
  accel.press("kwin", "show-list");
  BusPeer stranger(loop, address());
  sd_bus_emit_signal(stranger.bus(), "/component/glimmerpod", "org.kde.kglobalaccel.Component",
                     "globalShortcutPressed", "ssx", "glimmerpod", "show-list", static_cast<std::int64_t>(2));
  stranger.kick();
  settle();
  EXPECT_EQ(shows, 1);

  // Ctrl+Alt+N is held by another program: the registration ends once KDE says so.
  accel.taken.insert(0x04000000 | 0x08000000 | 'N');
  auto next = keys.registerNamedHotKey({"next", "Next"}, kKeyN, kCtrlAlt, [&] { ++nexts; });
  ASSERT_TRUE(next);
  ASSERT_TRUE(pumpUntil([&] { return !refused.empty(); }));
  EXPECT_EQ(refused, (std::vector<HotKeyId>{*next}));
  ASSERT_TRUE(pumpUntil([&] { return !accel.unregistered.empty(); }));
  EXPECT_EQ(accel.unregistered, (std::vector<std::string>{"next"}));
  accel.press("glimmerpod", "next");
  settle();
  EXPECT_EQ(nexts, 0);

  keys.unregisterHotKey(*show);
  ASSERT_TRUE(pumpUntil([&] { return accel.unregistered.size() == 2; }));
  accel.press("glimmerpod", "show-list");
  settle();
  EXPECT_EQ(shows, 1);
}

}  // namespace
}  // namespace gp::wayland::test
