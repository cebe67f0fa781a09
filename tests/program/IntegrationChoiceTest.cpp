// Which desktop integration the program starts, and the scene viewer's
// start table, which adds the simulated desktop to the app's.
#include "app/desktops/IntegrationChoice.h"

#include <gtest/gtest.h>

#include "app/desktops/IntegrationContext.h"
#include "app/desktops/Integrations.h"
#include "platform/foundation/ManualScheduler.h"
#include "platform/foundation/MapEnvironment.h"
#include "platform/foundation/RecordingSystemLog.h"
#include "platform/foundation/SystemClock.h"
#include "platform/system/FakeProcessTable.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"
#include "tools/scene-viewer/SceneDesktops.h"

namespace gp {
namespace {

using Names = std::vector<std::string>;

// Follows a start in its two steps: the environment gives an ordered list of integration names,
// then the start tries those names against a table until one comes up. The first two tests check
// the lists, for the app and for the scene viewer. The others pass names, a table and a context to
// the start, then check which desktop came back and what refusals were collected on the way.
// Headless closes each list and is also what the start falls back on.
TEST(IntegrationChoice, TheUsersChoiceThenTheSessionsDesktopsThenHeadless) {
  struct Case {
    MapEnvironment env;
    // The full list in the order tried. For the user's " sway ; x11," both separators split,
    // blanks are trimmed, the empty last piece is dropped and headless is added, giving sway, x11,
    // headless. A user who names headless gets it once, not twice.
    Names names;
  } cases[] = {
      // The app knows no scenes: only the scene viewer does.
      {{{"GLIMMERPOD_SCENE", "/tmp/scene.json"}, {"DISPLAY", ":0"}}, {"x11", "headless"}},
      {{{"GLIMMERPOD_SCENE", ""}, {"DISPLAY", ":1"}}, {"x11", "headless"}},
      {{{"DISPLAY", "localhost:10.0"}}, {"x11", "headless"}},
      {{{"DISPLAY", ""}}, {"headless"}},
      {{{"WAYLAND_DISPLAY", "wayland-0"}}, {"headless"}},
      // Our windows on Xwayland, the desktop's services from the compositor where one answers.
      {{{"DISPLAY", ":0"}, {"WAYLAND_DISPLAY", "wayland-1"}}, {"sway", "kde", "gnome", "x11", "headless"}},
      {{{"DISPLAY", ":0"}, {"WAYLAND_DISPLAY", ""}}, {"x11", "headless"}},
      // The user's names, in their order, before anything else.
      {{{"GLIMMERPOD_DESKTOP", "kde"}, {"GLIMMERPOD_SCENE", "/tmp/s.json"}}, {"kde", "headless"}},
      {{{"GLIMMERPOD_DESKTOP", " sway ; x11,"}, {"DISPLAY", ":0"}}, {"sway", "x11", "headless"}},
      {{{"GLIMMERPOD_DESKTOP", "headless"}, {"DISPLAY", ":0"}}, {"headless"}},
  };
  for (const Case& c : cases) {
    const Names names = integrationCandidates(c.env);
    EXPECT_EQ(names, c.names) << ::testing::PrintToString(c.names);
  }
  // Every name the choice gives is in the table, and the simulated desktop is not.
  auto inTable = [](std::span<const IntegrationEntry> table, const std::string& name) {
    for (const IntegrationEntry& entry : table)
      if (name == entry.name) return true;
    return false;
  };
  // A name the choice gives but the table lacks would be refused at start as no such integration,
  // so a new candidate needs a table entry too.
  for (const char* name : {"x11", "sway", "kde", "gnome", "headless"})
    EXPECT_TRUE(inTable(appDesktops().integrations, name)) << name;
  EXPECT_FALSE(inTable(appDesktops().integrations, "simulated"));
  // The scene viewer's table is the app's with the simulated desktop added.
  for (const char* name : {"simulated", "x11", "sway", "kde", "gnome", "headless"})
    EXPECT_TRUE(inTable(sceneViewerDesktops().integrations, name)) << name;
}

// A non-empty scene replaces the session's own desktops, so DISPLAY ":0" adds no x11 to the list.
// A desktop named by the user outranks the scene, and "simulated" can be named with no scene set;
// that only fails later, at the start.
TEST(IntegrationChoice, TheSceneViewerTriesTheSceneUnlessTheUserNamesADesktop) {
  struct Case {
    MapEnvironment env;
    Names names;
  } cases[] = {
      {{{"GLIMMERPOD_SCENE", "/tmp/scene.json"}, {"DISPLAY", ":0"}}, {"simulated", "headless"}},
      {{{"GLIMMERPOD_SCENE", ""}, {"DISPLAY", ":1"}}, {"x11", "headless"}},
      {{{"DISPLAY", ""}}, {"headless"}},
      {{{"GLIMMERPOD_DESKTOP", "kde"}, {"GLIMMERPOD_SCENE", "/tmp/s.json"}}, {"kde", "headless"}},
      {{{"GLIMMERPOD_DESKTOP", "simulated"}, {"DISPLAY", ":0"}}, {"simulated", "headless"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(sceneViewerDesktops().candidates(c.env), c.names) << ::testing::PrintToString(c.names);
  }
}

struct StartFixture : ::testing::Test {
  ManualScheduler loop;
  SystemClock clock;
  FakeProcessTable processes;
  RecordingSystemLog log;
  // Nothing exists at this address, so kde and gnome are refused for want of a session bus,
  // whatever desktop the tests run under.
  SessionBusLink bus{loop, "unix:path=/nonexistent/bus"};
  // Builds the context from the given environment and from paths that do not exist, so a start
  // depends on the case's variables and not on the user's own home or runtime directory.
  IntegrationContext contextFor(const Environment& env) {
    return IntegrationContext{loop, clock.media(), env, log, processes, "/nonexistent-home", "/nonexistent-run",
                              {}, bus};
  }
};

TEST_F(StartFixture, EachNameThatCannotStartSaysWhyAndHeadlessAlwaysStarts) {
  const std::span<const IntegrationEntry> app = appDesktops().integrations;
  const std::span<const IntegrationEntry> viewer = sceneViewerDesktops().integrations;
  struct Case {
    MapEnvironment env;
    std::span<const IntegrationEntry> table;
    // None of these lists includes headless, so getting it back shows that the start falls back on
    // it by itself.
    Names names;
    std::string refusal;  // what the first refusal says
  } cases[] = {
      {{}, app, {"nonesuch"}, "nonesuch: no such desktop integration"},
      {{}, app, {"x11"}, "x11: DISPLAY is not set"},
      {{{"DISPLAY", ":0"}}, app, {"sway"}, "sway: not a Wayland session"},
      {{{"DISPLAY", ":0"}, {"WAYLAND_DISPLAY", "wayland-1"}}, app, {"sway"}, "sway: "},
      {{{"DISPLAY", ":0"}, {"WAYLAND_DISPLAY", "wayland-1"}, {"SWAYSOCK", "/nonexistent/sway-ipc.sock"}}, app,
       {"sway"},
       "sway: "},
      {{{"DISPLAY", ":0"}, {"WAYLAND_DISPLAY", "wayland-1"}}, app, {"kde"}, "kde: no session bus: "},
      {{{"DISPLAY", ":0"}, {"WAYLAND_DISPLAY", "wayland-1"}}, app, {"gnome"}, "gnome: no session bus: "},
      // The app has no simulated desktop; the scene viewer's needs a scene.
      {{}, app, {"simulated"}, "simulated: no such desktop integration"},
      {{}, viewer, {"simulated"}, "simulated: GLIMMERPOD_SCENE names no scene"},
  };
  for (const Case& c : cases) {
    IntegrationContext context = contextFor(c.env);
    Names refusals;
    // Each name that fails adds one line to the refusals, in the form "name: reason". With one
    // name per case, exactly one line is expected.
    auto desktop = startDesktopIntegration(context, c.table, c.names, refusals);
    ASSERT_TRUE(desktop);
    EXPECT_STREQ(desktop->name(), "headless");
    ASSERT_EQ(refusals.size(), 1u) << c.refusal;
    // A match at position 0 means the refusal begins with the expected text. Cases that give only
    // "sway: " fix the name and leave the reason open.
    EXPECT_EQ(refusals[0].rfind(c.refusal, 0), 0u) << refusals[0];
    EXPECT_GT(refusals[0].size(), c.refusal.size() - 1);
  }
}

TEST_F(StartFixture, HeadlessRefusesWhatNeedsADisplayAndShowsNoWindows) {
  MapEnvironment env;
  IntegrationContext context = contextFor(env);
  Names refusals;
  auto desktop = startDesktopIntegration(context, appDesktops().integrations, {"headless"}, refusals);
  // Headless was asked for by name here, so it is a plain success and not a fallback after a
  // refusal.
  EXPECT_TRUE(refusals.empty());
  EXPECT_FALSE(desktop->capabilities().showsWindows);
  EXPECT_FALSE(desktop->capabilities().realWindowList);
  const DesktopServices& s = desktop->services();
  // Complete: every service is there, and says no where it needs a display.
  ASSERT_TRUE(s.workspace && s.accessibility && s.windowList && s.spaces && s.idleTime && s.hotKeys &&
              s.scriptRunner && s.sounds && s.screens && s.beeper && s.keyNames);
  auto key = s.hotKeys->registerHotKey(45, 0, [] {});
  // Must fail before the error is read on the next line.
  ASSERT_FALSE(key);
  EXPECT_NE(key.error().message.find("no display"), std::string::npos) << key.error().message;
  EXPECT_FALSE(s.workspace->openURL("https://example.org/"));
  EXPECT_FALSE(s.scriptRunner->run("jump"));
  EXPECT_FALSE(s.accessibility->isTrusted(false));
  EXPECT_FALSE(s.idleTime->available());
  EXPECT_TRUE(s.windowList->windows(WindowList::Option::OnScreenOnly).empty());
  EXPECT_TRUE(s.screens->screens().empty());
  // Its windows exist as objects, shown nowhere: the window server refuses
  // each one a place and knows no screen and no one's windows.
  Application& app = desktop->application();
  EXPECT_TRUE(app.screens().empty());
  {
    Window first(app, Rect::make(0, 0, 320, 200), windowstyle::kTitled);
    Window second(app, Rect::make(40, 40, 320, 200), windowstyle::kTitled);
    first.makeKeyAndOrderFront();
    second.orderFront();
    // Number 0 means the window server gave the window no place. Ordering it front is still
    // allowed and simply has no visible result.
    EXPECT_EQ(first.windowNumber(), 0u);
    EXPECT_EQ(second.windowNumber(), 0u);
    EXPECT_TRUE(app.server().windows().empty());
  }
  // Asks the server directly, because the windows above show the refusal only as a number of 0,
  // while this call returns the reason.
  auto refused = app.server().createWindow(ServerWindowState{});
  ASSERT_FALSE(refused);
  EXPECT_NE(refused.error().message.find("there is no display"), std::string::npos) << refused.error().message;
}

TEST_F(StartFixture, TheSceneViewerStartsTheScenesDesktopAndShowsOurWindowsOnIt) {
  // The path starts from the source directory, so the scene is found whatever directory the test
  // runs in.
  MapEnvironment env{{"GLIMMERPOD_SCENE", std::string(GP_SOURCE_DIR) + "/tests/simulated/scenes/two-displays.json"}};
  IntegrationContext context = contextFor(env);
  Names refusals;
  const DesktopChoice viewer = sceneViewerDesktops();
  // With the scene set the candidates are simulated, then headless. The first one starts, so no
  // refusal is recorded.
  auto desktop = startDesktopIntegration(context, viewer.integrations, viewer.candidates(env), refusals);
  EXPECT_TRUE(refusals.empty());
  EXPECT_STREQ(desktop->name(), "simulated");
  // The message after the check is evaluated only when the check fails, that is, when there is a
  // first note to show.
  EXPECT_TRUE(desktop->notes().empty()) << desktop->notes().front();
  EXPECT_TRUE(desktop->capabilities().showsWindows);
  Application& app = desktop->application();
  EXPECT_EQ(app.screens().size(), 2u);
  Window window(app, Rect::make(0, 0, 320, 200), windowstyle::kTitled);
  window.setTitle("Scene");
  window.makeKeyAndOrderFront();
  // Stops here on 0, since the search below needs a real number to look for.
  ASSERT_NE(window.windowNumber(), 0u);
  bool listed = false;
  // Looks the window up through the desktop's own window list, a different path from the
  // application that created it, so both must be backed by the same simulated desktop.
  for (const WindowInfo& info : desktop->services().windowList->windows(WindowList::Option::All))
    listed = listed || info.number == window.windowNumber();
  EXPECT_TRUE(listed);
}

}  // namespace
}  // namespace gp
