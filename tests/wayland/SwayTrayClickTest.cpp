// Where a click on our item in a bar under sway lies on the screen: the
// bar's own point moved onto the focused output and onto the bar's inner
// edge, which the workspace area's room for the bar gives away.
#include <gtest/gtest.h>

#include "platform/wayland/sway/SwayTrayClick.h"
#include "tests/wayland/ScriptedSway.h"

namespace gp {
namespace {

using sway::TrayClick;
using Json = nlohmann::json;

Json rect(int x, int y, int w, int h) { return {{"x", x}, {"y", y}, {"width", w}, {"height", h}}; }
Json output(const char* name, Json r, bool focused, const char* workspace) {
  return {{"name", name}, {"active", true}, {"focused", focused}, {"rect", r}, {"current_workspace", workspace}};
}

TEST(SwayTrayClick, PutsTheBarsPointOnItsOutputBesideTheBar) {
  const Json left = output("HEADLESS-1", rect(0, 0, 1600, 1000), false, "1");
  const Json right = output("HEADLESS-2", rect(1600, 0, 1280, 800), true, "2");
  struct Case {
    const char* what;
    Json outputs;
    Json workspaces;
    TrayClick in, out;
  } cases[] = {
      {"a bar 30 px high along the top", Json::array({output("A", rect(0, 0, 1600, 1000), true, "1")}),
       Json::array({{{"name", "1"}, {"rect", rect(0, 30, 1600, 970)}}}), {1578, 14}, {1578, 30}},
      {"a bar along the bottom", Json::array({output("A", rect(0, 0, 1600, 1000), true, "1")}),
       Json::array({{{"name", "1"}, {"rect", rect(0, 0, 1600, 972)}}}), {40, 12}, {40, 971}},
      {"the bar on the focused second output", Json::array({left, right}),
       Json::array({{{"name", "1"}, {"rect", rect(0, 0, 1600, 1000)}}, {{"name", "2"}, {"rect", rect(1600, 26, 1280, 774)}}}),
       {1250, 10}, {2850, 26}},
      {"a host that gives screen points already", Json::array({left, right}),
       Json::array({{{"name", "2"}, {"rect", rect(1600, 26, 1280, 774)}}}), {2850, 10}, {2850, 26}},
      {"no bar keeps room: the point as given, on its output", Json::array({left, right}),
       Json::array({{{"name", "2"}, {"rect", rect(1600, 0, 1280, 800)}}}), {100, 10}, {1700, 10}},
      {"no focused output: the first active one", Json::array({output("A", rect(0, 0, 800, 600), false, "1")}),
       Json::array({{{"name", "1"}, {"rect", rect(0, 24, 800, 576)}}}), {700, 5}, {700, 24}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto placed = sway::trayClickOnScreen(c.outputs, c.workspaces, c.in);
    ASSERT_TRUE(placed);
    EXPECT_EQ(*placed, c.out) << placed->x << "," << placed->y;
  }
  // Nothing to go by: no output, or replies of the wrong shape.
  for (const Json& outputs : {Json::array(), Json::object(), Json::array({{{"name", "A"}, {"active", false}}})})
    EXPECT_FALSE(sway::trayClickOnScreen(outputs, Json::array(), {1, 2}));
}

TEST(SwayTrayClick, AsksSwayAndKeepsThePointWhenSwayCannotSay) {
  swaytest::ScriptedSway sway;
  EXPECT_EQ(sway::trayClickOnScreen(sway, {5, 6}), (TrayClick{5, 6}));
  sway.replies[sway::Message::GetOutputs] = R"([{"name":"A","active":true,"focused":true,"current_workspace":"1",
                                               "rect":{"x":0,"y":0,"width":1600,"height":1000}}])";
  sway.replies[sway::Message::GetWorkspaces] = R"([{"name":"1","rect":{"x":0,"y":30,"width":1600,"height":970}}])";
  EXPECT_EQ(sway::trayClickOnScreen(sway, {1578, 14}), (TrayClick{1578, 30}));
  sway.replies[sway::Message::GetOutputs] = "not json";
  EXPECT_EQ(sway::trayClickOnScreen(sway, {5, 6}), (TrayClick{5, 6}));
}

}  // namespace
}  // namespace gp
