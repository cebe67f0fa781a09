// Which desktop the program runs on.
#include "app/program/DesktopChoice.h"

#include <gtest/gtest.h>

#include "platform/foundation/MapEnvironment.h"

namespace gp {
namespace {

TEST(DesktopChoice, ASceneWinsThenTheDisplayElseNone) {
  struct Case {
    MapEnvironment env;
    DesktopKind kind;
    std::string display;
  } cases[] = {
      {{{"GLIMMERPOD_SCENE", "/tmp/scene.json"}, {"DISPLAY", ":0"}}, DesktopKind::Simulated, ""},
      {{{"GLIMMERPOD_SCENE", ""}, {"DISPLAY", ":1"}}, DesktopKind::X11, ":1"},
      {{{"DISPLAY", "localhost:10.0"}}, DesktopKind::X11, "localhost:10.0"},
      {{{"DISPLAY", ""}}, DesktopKind::Headless, ""},
      {{{"WAYLAND_DISPLAY", "wayland-0"}}, DesktopKind::Headless, ""},
  };
  for (const Case& c : cases) {
    DesktopChoice choice = chooseDesktop(c.env);
    EXPECT_EQ(choice.kind, c.kind) << c.display;
    EXPECT_EQ(choice.display, c.display);
  }
}

}  // namespace
}  // namespace gp
