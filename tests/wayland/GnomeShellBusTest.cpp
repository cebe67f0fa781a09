// The GNOME backend's D-Bus half against a stand-in of our Shell extension on
// a private bus: the desktop read when the extension appears (also after the
// app started), changes heard only from the extension, activation asked of
// it, the name believed only from GNOME Shell's own process, and the log
// saying what is missing without it, in GNOME Shell's own words where the
// Shell answers.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>

#include "platform/wayland/gnome/GnomeShellBackend.h"
#include "tests/wayland/DesktopStandIns.h"
#include "tests/wayland/WaylandBusFixture.h"

namespace gp::wayland::test {
namespace {

constexpr const char* kTwoWindows = R"({"current": 1, "desktops": 1, "windows": [
  {"id": "11", "pid": 100, "x": 0, "y": 0, "width": 800, "height": 600, "title": "Terminal", "desktop": 1,
   "x11": false, "stacking": 0},
  {"id": "12", "pid": 200, "x": 10, "y": 10, "width": 640, "height": 480, "title": "xterm", "desktop": 1,
   "x11": true, "active": true, "stacking": 1}]})";

class GnomeShellBusTest : public WaylandBusFixture {
 protected:
  // The stand-ins run in this process, which plays GNOME Shell's.
  GnomeShellDesktopOptions options() {
    return {&log, &clock.media(), nullptr, nullptr, [this]() -> Expected<pid_t> { return shellProcess.load(); }};
  }
  std::atomic<pid_t> shellProcess{::getpid()};
  std::size_t seen(const DesktopBackendServices& s) { return s.windowList->windows(WindowList::Option::All).size(); }
};

TEST_F(GnomeShellBusTest, TheExtensionsWindowsAreReadFollowedAndRaised) {
  StandInShellExtension extension(loop, address(), kTwoWindows);
  ASSERT_TRUE(extension.ok());
  auto desktop = GnomeShellDesktop::start(loop, *appBus, options());
  ASSERT_TRUE(desktop) << desktop.error().message;
  auto& feed = (*desktop)->feed();
  ASSERT_TRUE(pumpUntil([&] { return feed.windowList()->windows(WindowList::Option::All).size() == 2; }));
  EXPECT_EQ(feed.workspace()->frontmostApplication()->pid, 200);

  extension.changed(R"({"windows": [{"id": "11", "pid": 100, "x": 0, "y": 0, "width": 1, "height": 1}]})");
  ASSERT_TRUE(pumpUntil([&] { return feed.windowList()->windows(WindowList::Option::All).size() == 1; }));

  // A Changed signal from anyone else is not heard.
  BusPeer stranger(loop, address());
  sd_bus_emit_signal(stranger.bus(), kShellWindowsPath, kShellWindowsInterface, "Changed", "s", R"({"windows": []})");
  stranger.kick();
  settle();
  EXPECT_EQ(feed.windowList()->windows(WindowList::Option::All).size(), 1u);

  ASSERT_TRUE(feed.workspace()->activate(100, 0));
  ASSERT_TRUE(pumpUntil([&] { return !extension.activated.empty(); }));
  EXPECT_EQ(extension.activated, (std::vector<std::string>{"11"}));
}

TEST_F(GnomeShellBusTest, WithoutTheExtensionTheLogSaysWhatToEnableAndItIsPickedUpLater) {
  GnomeShellBackendOptions o;
  o.desktop = options();
  o.program = "/usr/bin/glimmerpod";
  auto services = connectGnomeShellDesktop(loop, *appBus, o);
  ASSERT_TRUE(services) << services.error().message;
  ASSERT_TRUE(pumpUntil([&] { return !log.lines().empty(); }));
  EXPECT_NE(log.lines()[0].find("gnome-extensions enable glimmerpod-windows@glimmerpod.app"), std::string::npos);
  EXPECT_EQ(seen(*services), 0u);
  bool notesTheTray = false;
  for (const auto& n : services->notes) notesTheTray |= n.find("AppIndicator") != std::string::npos;
  EXPECT_TRUE(notesTheTray);

  // The user enables it: its windows come in without a restart.
  auto extension = std::make_unique<StandInShellExtension>(loop, address(), kTwoWindows);
  ASSERT_TRUE(pumpUntil([&] { return seen(*services) == 2; }));
  // It goes again (disabled, the Shell restarts): its windows are no longer known.
  extension.reset();
  ASSERT_TRUE(pumpUntil([&] { return seen(*services) == 0; }));
}

// While the screen is locked the Shell lets go of the name, and any program
// may take it and keep it. An owner that is not GNOME Shell's process is
// never asked for the windows, its signals are not heard and no window is
// raised through it; the log names the process. Once the extension holds the
// name again, its windows come in.
TEST_F(GnomeShellBusTest, ANameHeldOutsideTheShellsProcessIsNeitherAskedNorHeard) {
  // GNOME Shell is another process here, so this one's connections are strangers.
  const pid_t shell = ::getppid();
  shellProcess = shell;
  auto squatter = std::make_unique<StandInShellExtension>(loop, address(), kTwoWindows);
  ASSERT_TRUE(squatter->ok());
  auto desktop = GnomeShellDesktop::start(loop, *appBus, options());
  ASSERT_TRUE(desktop) << desktop.error().message;
  auto& feed = (*desktop)->feed();
  ASSERT_TRUE(pumpUntil([&] { return !log.linesIn("GP desktop: not believing").empty(); }));
  const std::string line = log.linesIn("GP desktop: not believing")[0];
  EXPECT_NE(line.find("held by process " + std::to_string(::getpid()) + ", not by GNOME Shell (process " +
                      std::to_string(shell) + ")"),
            std::string::npos)
      << line;
  EXPECT_FALSE((*desktop)->extensionOwner());
  squatter->changed(kTwoWindows);
  settle();
  EXPECT_EQ(squatter->listed, 0) << "the squatter was asked for the windows";
  EXPECT_EQ(feed.windowList()->windows(WindowList::Option::All).size(), 0u) << "its signal was heard";
  EXPECT_FALSE(feed.workspace()->activate(100, 0));
  (*desktop)->activateOwnWindow(7);
  (*desktop)->showDesktop(1);
  settle();
  EXPECT_TRUE(squatter->activated.empty());
  EXPECT_TRUE(squatter->shown.empty());

  // The squatter goes and the extension, in GNOME Shell's process, takes the name.
  squatter.reset();
  shellProcess = ::getpid();
  StandInShellExtension extension(loop, address(), kTwoWindows);
  ASSERT_TRUE(pumpUntil([&] { return feed.windowList()->windows(WindowList::Option::All).size() == 2; }));
  EXPECT_EQ(extension.listed, 1);
  ASSERT_TRUE(feed.workspace()->activate(100, 0));
  ASSERT_TRUE(pumpUntil([&] { return !extension.activated.empty(); }));
}

// Without the extension's service the log says what the Shell says of the
// extension (GetExtensionInfo), never "enabled" when it is not, and what to do.
TEST_F(GnomeShellBusTest, WithoutTheExtensionTheLogSaysTheStateTheShellReports) {
  using Info = StandInGnomeShell::Info;
  struct Case {
    const char* what;
    Info info;
    std::vector<std::string> said;  // each in the log line
  };
  const Case cases[] = {
      {"unknown until the next login", {}, {"not known to the running GNOME Shell", "log in again"}},
      {"disabled", {2.0, std::nullopt}, {"is not enabled", "gnome-extensions enable glimmerpod-windows@"}},
      {"out of date", {4.0, std::nullopt}, {"out of date for this GNOME Shell", "installer"}},
      {"failed, with the Shell's own text made printable",
       {3.0, std::string("SyntaxError: import declarations may only appear at top level\x1b[2J")},
       {"failed in GNOME Shell (SyntaxError: import declarations may only appear at top level"}},
      {"a state of the wrong type counts as none", {1.0, std::nullopt, true}, {"not known to the running GNOME Shell"}},
      {"a state newer than we know", {42.0, std::nullopt}, {"(42)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StandInGnomeShell shell(loop, address(), c.info);
    ASSERT_TRUE(shell.ok());
    log.clear();
    auto desktop = GnomeShellDesktop::start(loop, *appBus, options());
    ASSERT_TRUE(desktop) << desktop.error().message;
    ASSERT_TRUE(pumpUntil([&] { return !log.lines().empty(); }));
    const std::string line = log.lines().back();
    for (const auto& words : c.said) EXPECT_NE(line.find(words), std::string::npos) << line;
    EXPECT_EQ(line.find("is enabled"), std::string::npos) << line;
    EXPECT_EQ(line.find('\x1b'), std::string::npos) << line;
    EXPECT_EQ(shell.asked, (std::vector<std::string>{kShellExtensionUuid}));
  }
}

}  // namespace
}  // namespace gp::wayland::test
