// Which desktop the program runs on.
#include "app/program/DesktopChoice.h"
#include "app/program/WaylandBackends.h"

#include <gtest/gtest.h>

#include "platform/foundation/ManualScheduler.h"
#include "platform/foundation/MapEnvironment.h"
#include "platform/system/FakeProcessTable.h"

namespace gp {
namespace {

// Checks two decisions made from environment variables alone: which kind of desktop to run on, and
// whether the sway backend can start. An empty variable counts the same as an unset one in both.
// The first test compares the kind with the X and Wayland display names chosen; the second expects
// each start to fail and compares the error code.
TEST(DesktopChoice, ASceneWinsThenTheDisplayElseNone) {
  struct Case {
    MapEnvironment env;
    DesktopKind kind;
    std::string display;
    // Defaults to empty, so a row that leaves it out expects no Wayland display to be reported.
    std::string wayland = {};
  } cases[] = {
      {{{"GLIMMERPOD_SCENE", "/tmp/scene.json"}, {"DISPLAY", ":0"}}, DesktopKind::Simulated, ""},
      {{{"GLIMMERPOD_SCENE", ""}, {"DISPLAY", ":1"}}, DesktopKind::X11, ":1"},
      {{{"DISPLAY", "localhost:10.0"}}, DesktopKind::X11, "localhost:10.0"},
      {{{"DISPLAY", ""}}, DesktopKind::Headless, ""},
      {{{"WAYLAND_DISPLAY", "wayland-0"}}, DesktopKind::Headless, ""},
      // Xwayland: our windows on its display, the desktop's services from the compositor.
      {{{"DISPLAY", ":0"}, {"WAYLAND_DISPLAY", "wayland-1"}}, DesktopKind::X11, ":0", "wayland-1"},
      {{{"DISPLAY", ":0"}, {"WAYLAND_DISPLAY", ""}}, DesktopKind::X11, ":0", ""},
  };
  for (const Case& c : cases) {
    DesktopChoice choice = chooseDesktop(c.env);
    EXPECT_EQ(choice.kind, c.kind) << c.display;
    // A scene leaves this empty even when DISPLAY is set: the first row has ":0" and still expects
    // "".
    EXPECT_EQ(choice.display, c.display);
    EXPECT_EQ(choice.waylandDisplay, c.wayland) << c.display;
  }
}

TEST(WaylandBackends, SwayAnswersOnlyWhereItsSocketDoes) {
  ManualScheduler loop;
  FakeProcessTable processes;
  struct Case {
    MapEnvironment env;
    // The errno expected: ENOENT when no socket is named or the named path does not exist, EINVAL
    // for the 200-character path, which is longer than a Unix socket address can hold.
    int code;
  } cases[] = {
      {{}, ENOENT},
      {{{"SWAYSOCK", ""}, {"I3SOCK", ""}}, ENOENT},
      {{{"SWAYSOCK", "/nonexistent/sway-ipc.sock"}}, ENOENT},
      {{{"I3SOCK", "/nonexistent/i3-ipc.sock"}}, ENOENT},
      {{{"SWAYSOCK", std::string(200, 'x')}}, EINVAL},
  };
  for (const Case& c : cases) {
    auto started = startSwayBackend({nullptr, nullptr, loop, c.env, processes, {}, nullptr});
    // Stops the test here if a start succeeds, because the next check reads the error, which only
    // a failed start has.
    ASSERT_FALSE(started);
    EXPECT_EQ(started.error().code, c.code) << started.error().message;
  }
  // sway comes first: another desktop's backend may answer in a sway session too.
  EXPECT_EQ(waylandBackends().front().start, &startSwayBackend);
}

}  // namespace
}  // namespace gp
