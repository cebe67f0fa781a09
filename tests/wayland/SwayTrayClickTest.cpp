// Where a click on our item in a bar under sway lies on the screen: on the
// focused output, on the bar's inner edge, which the workspace area's room
// for the bar gives away, at the end of the bar that holds the tray, with
// the bar's edge.
#include <gtest/gtest.h>

#include "platform/wayland/sway/SwayTrayClick.h"
#include "tests/wayland/ScriptedSway.h"

namespace gp {
namespace {

using sway::TrayClick;
using sway::TrayEnd;
using Json = nlohmann::json;

// Builds the rectangle object as sway writes it in its replies: origin and size in screen
// coordinates.
Json rect(int x, int y, int w, int h) { return {{"x", x}, {"y", y}, {"width", w}, {"height", h}}; }
// Outputs made here are active. The inactive one in the test below is written out by hand.
Json output(const char* name, Json r, bool focused, const char* workspace) {
  return {{"name", name}, {"active", true}, {"focused", focused}, {"rect", r}, {"current_workspace", workspace}};
}
// Its rectangle is the area left for windows. Where it falls short of the output's rectangle, a
// bar keeps the room.
Json workspace(const char* name, Json r) { return {{"name", name}, {"rect", r}}; }

TEST(SwayTrayClick, PutsTheClickOnItsOutputBesideTheBarAtTheTraysEnd) {
  const Json one = Json::array({output("A", rect(0, 0, 1600, 1000), true, "1")});
  const Json left = output("HEADLESS-1", rect(0, 0, 1600, 1000), false, "1");
  // This output starts at x 1600, where the left one ends, so a result that forgets the output's
  // origin shows up as a wrong x.
  const Json right = output("HEADLESS-2", rect(1600, 0, 1280, 800), true, "2");
  // With a 30 px bar on top, the workspace starts at y 30, which becomes the click's y. For a tray
  // on the right, x is the output's last pixel, 0 + 1600 - 1 = 1599; in the middle it is 1600 / 2
  // = 800; on the left the item's own 10 stays. Side bars swap the axes, so Right means the
  // bottom, y 999. On the second output the last pixel is 1600 + 1280 - 1 = 2879.
  struct Case {
    const char* what;
    Json outputs;
    Json workspaces;
    TrayEnd end;
    // Without a bar, out names no edge. The point is then moved by the output's origin, 100 + 1600
    // = 1700, unless it already lies on that output, as 2000 does.
    TrayClick in, out;
  } cases[] = {
      // Bars give the point within the item (10, 15).
      {"a bar 30 px high along the top, tray on the right", one, Json::array({workspace("1", rect(0, 30, 1600, 970))}),
       TrayEnd::Right, {10, 15}, {1599, 30, sway::BarEdge::Top}},
      {"a bar along the bottom", one, Json::array({workspace("1", rect(0, 0, 1600, 972))}), TrayEnd::Right, {10, 12},
       {1599, 972, sway::BarEdge::Bottom}},
      {"the tray on the left", one, Json::array({workspace("1", rect(0, 30, 1600, 970))}), TrayEnd::Left, {10, 15},
       {10, 30, sway::BarEdge::Top}},
      {"the tray in the middle", one, Json::array({workspace("1", rect(0, 30, 1600, 970))}), TrayEnd::Center, {10, 15},
       {800, 30, sway::BarEdge::Top}},
      {"a bar along the left side, tray at its bottom", one, Json::array({workspace("1", rect(40, 0, 1560, 1000))}),
       TrayEnd::Right, {12, 10}, {40, 999, sway::BarEdge::Left}},
      {"a bar along the right side, tray at its top", one, Json::array({workspace("1", rect(0, 0, 1560, 1000))}),
       TrayEnd::Left, {12, 10}, {1560, 10, sway::BarEdge::Right}},
      {"the bar on the focused second output", Json::array({left, right}),
       Json::array({workspace("1", rect(0, 0, 1600, 1000)), workspace("2", rect(1600, 26, 1280, 774))}),
       TrayEnd::Right, {10, 10}, {2879, 26, sway::BarEdge::Top}},
      {"no bar keeps room: the point as given, on its output", Json::array({left, right}),
       Json::array({workspace("2", rect(1600, 0, 1280, 800))}), TrayEnd::Right, {100, 10}, {1700, 10}},
      {"no bar and a point on the output already", Json::array({left, right}),
       Json::array({workspace("2", rect(1600, 0, 1280, 800))}), TrayEnd::Right, {2000, 10}, {2000, 10}},
      {"no focused output: the first active one", Json::array({output("A", rect(0, 0, 800, 600), false, "1")}),
       Json::array({workspace("1", rect(0, 24, 800, 576))}), TrayEnd::Right, {7, 5}, {799, 24, sway::BarEdge::Top}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto placed = sway::trayClickOnScreen(c.outputs, c.workspaces, c.in, c.end);
    // Stops here when there is no result, since the next check dereferences it.
    ASSERT_TRUE(placed);
    EXPECT_EQ(*placed, c.out) << placed->x << "," << placed->y;
  }
  // Nothing to go by: no output, or replies of the wrong shape.
  for (const Json& outputs : {Json::array(), Json::object(), Json::array({{{"name", "A"}, {"active", false}}})})
    EXPECT_FALSE(sway::trayClickOnScreen(outputs, Json::array(), {1, 2}, TrayEnd::Right));
}

TEST(SwayTrayClick, AsksSwayAndKeepsThePointWhenSwayCannotSay) {
  swaytest::ScriptedSway sway;
  // No reply is scripted yet, so the point must come back unchanged and without an edge.
  EXPECT_EQ(sway::trayClickOnScreen(sway, {5, 6}, TrayEnd::Right), (TrayClick{5, 6}));
  sway.replies[sway::Message::GetOutputs] = R"([{"name":"A","active":true,"focused":true,"current_workspace":"1",
                                               "rect":{"x":0,"y":0,"width":1600,"height":1000}}])";
  sway.replies[sway::Message::GetWorkspaces] = R"([{"name":"1","rect":{"x":0,"y":30,"width":1600,"height":970}}])";
  // The same geometry as the first case above, this time parsed from sway's replies: the workspace
  // starts at 30, and the last column is 1599.
  EXPECT_EQ(sway::trayClickOnScreen(sway, {10, 14}, TrayEnd::Right), (TrayClick{1599, 30, sway::BarEdge::Top}));
  // The workspaces reply is still valid. An unreadable outputs reply alone is enough to fall back
  // to the point given.
  sway.replies[sway::Message::GetOutputs] = "not json";
  EXPECT_EQ(sway::trayClickOnScreen(sway, {5, 6}, TrayEnd::Right), (TrayClick{5, 6}));
}

// The module list that names the tray decides the end. A suffix, as in "tray#main", still counts,
// while a longer name such as "traybar" does not. With several bars in an array, the one that has
// a tray counts.
TEST(SwayTrayClick, ReadsTheTraysEndFromWaybarsConfiguration) {
  struct Case {
    const char* config;
    // Right is also the answer when no tray is found or the text cannot be parsed, so bad input
    // gives a usable end instead of an error.
    TrayEnd end;
  } cases[] = {
      {R"({"modules-left": ["sway/workspaces", "tray"], "modules-right": ["clock"]})", TrayEnd::Left},
      {R"({"modules-center": ["tray#main"]})", TrayEnd::Center},
      {R"({"modules-right": ["clock", "tray"]})", TrayEnd::Right},
      {"// a comment, as waybar allows\n{\"modules-left\": [\"tray\"] /* and this */}", TrayEnd::Left},
      {R"([{"output": "A", "modules-left": ["clock"]}, {"output": "B", "modules-center": ["tray"]}])",
       TrayEnd::Center},
      {R"({"modules-left": ["traybar"], "modules-right": 3})", TrayEnd::Right},  // no tray module
      {"", TrayEnd::Right},
      {"{ not json", TrayEnd::Right},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.config);
    EXPECT_EQ(sway::trayEndInWaybarConfig(c.config), c.end);
  }
}

}  // namespace
}  // namespace gp
