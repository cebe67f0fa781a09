// Which desktop integration the program starts.
#include "app/desktops/IntegrationChoice.h"

#include <gtest/gtest.h>

#include "app/desktops/IntegrationContext.h"
#include "app/desktops/Integrations.h"
#include "platform/foundation/ManualScheduler.h"
#include "platform/foundation/MapEnvironment.h"
#include "platform/foundation/SystemClock.h"
#include "platform/system/FakeProcessTable.h"
#include "platform/foundation/RecordingSystemLog.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"

namespace gp {
namespace {

using Names = std::vector<std::string>;

TEST(IntegrationChoice, TheUsersChoiceThenASceneThenTheSessionsDesktopsThenHeadless) {
  struct Case {
    MapEnvironment env;
    Names names;
  } cases[] = {
      {{{"GLIMMERPOD_SCENE", "/tmp/scene.json"}, {"DISPLAY", ":0"}}, {"simulated", "headless"}},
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
  // Every name the choice gives is in the table.
  for (const char* name : {"x11", "sway", "kde", "gnome", "simulated", "headless"}) {
    bool found = false;
    for (const IntegrationEntry& entry : desktopIntegrations()) found = found || std::string(entry.name) == name;
    EXPECT_TRUE(found) << name;
  }
}

struct StartFixture : ::testing::Test {
  ManualScheduler loop;
  SystemClock clock;
  FakeProcessTable processes;
  RecordingSystemLog log;
  SessionBusLink bus{loop, "unix:path=/nonexistent/bus"};
  IntegrationContext contextFor(const Environment& env) {
    return IntegrationContext{loop, clock.media(), env, log, processes, "/nonexistent-home", "/nonexistent-run",
                              {}, bus};
  }
};

TEST_F(StartFixture, EachNameThatCannotStartSaysWhyAndHeadlessAlwaysStarts) {
  struct Case {
    MapEnvironment env;
    Names names;
    std::string refusal;  // what the first refusal says
  } cases[] = {
      {{}, {"nonesuch"}, "nonesuch: no such desktop integration"},
      {{}, {"x11"}, "x11: DISPLAY is not set"},
      {{{"DISPLAY", ":0"}}, {"sway"}, "sway: not a Wayland session"},
      {{{"DISPLAY", ":0"}, {"WAYLAND_DISPLAY", "wayland-1"}}, {"sway"}, "sway: "},
      {{{"DISPLAY", ":0"}, {"WAYLAND_DISPLAY", "wayland-1"}, {"SWAYSOCK", "/nonexistent/sway-ipc.sock"}},
       {"sway"},
       "sway: "},
      {{{"DISPLAY", ":0"}, {"WAYLAND_DISPLAY", "wayland-1"}}, {"kde"}, "kde: no session bus: "},
      {{{"DISPLAY", ":0"}, {"WAYLAND_DISPLAY", "wayland-1"}}, {"gnome"}, "gnome: no session bus: "},
      {{}, {"simulated"}, "simulated: GLIMMERPOD_SCENE names no scene"},
  };
  for (const Case& c : cases) {
    IntegrationContext context = contextFor(c.env);
    Names refusals;
    auto desktop = startDesktopIntegration(context, c.names, refusals);
    ASSERT_TRUE(desktop);
    EXPECT_STREQ(desktop->name(), "headless");
    ASSERT_EQ(refusals.size(), 1u) << c.refusal;
    EXPECT_EQ(refusals[0].rfind(c.refusal, 0), 0u) << refusals[0];
    EXPECT_GT(refusals[0].size(), c.refusal.size() - 1);
  }
}

TEST_F(StartFixture, HeadlessRefusesWhatNeedsADisplayAndShowsNoWindows) {
  MapEnvironment env;
  IntegrationContext context = contextFor(env);
  Names refusals;
  auto desktop = startDesktopIntegration(context, {"headless"}, refusals);
  EXPECT_TRUE(refusals.empty());
  EXPECT_FALSE(desktop->capabilities().showsWindows);
  EXPECT_FALSE(desktop->capabilities().realWindowList);
  const DesktopServices& s = desktop->services();
  // Complete: every service is there, and says no where it needs a display.
  ASSERT_TRUE(s.workspace && s.accessibility && s.windowList && s.spaces && s.idleTime && s.hotKeys &&
              s.scriptRunner && s.sounds && s.screens && s.beeper && s.keyNames);
  auto key = s.hotKeys->registerHotKey(45, 0, [] {});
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
    EXPECT_EQ(first.windowNumber(), 0u);
    EXPECT_EQ(second.windowNumber(), 0u);
    EXPECT_TRUE(app.server().windows().empty());
  }
  auto refused = app.server().createWindow(ServerWindowState{});
  ASSERT_FALSE(refused);
  EXPECT_NE(refused.error().message.find("there is no display"), std::string::npos) << refused.error().message;
}

}  // namespace
}  // namespace gp
