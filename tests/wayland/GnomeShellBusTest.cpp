// The GNOME backend's D-Bus half against a stand-in of our Shell extension on
// a private bus: the desktop read when the extension appears (also after the
// app started), changes heard only from the extension, activation asked of
// it, and the log saying what is missing without it, in GNOME Shell's own
// words where the Shell answers.
#include <gtest/gtest.h>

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
  GnomeShellDesktopOptions options() { return {&log, &clock.media(), nullptr, nullptr}; }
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
