// Placing our Xwayland windows on sway: the command sent (sticky for the
// windows that belong on every workspace), and a window sway does not know
// yet placed once its "new" event comes, as last asked.
#include <gtest/gtest.h>

#include "platform/wayland/sway/SwayPlacement.h"
#include "tests/wayland/ScriptedSway.h"

namespace gp {
namespace {

nlohmann::json windowEvent(const std::string& change, nlohmann::json window) {
  return {{"change", change}, {"container", {{"id", 31}, {"window", window}}}};
}

TEST(SwayPlacement, PlacesNowOrOnceSwayKnowsTheWindow) {
  auto sway = std::make_shared<swaytest::ScriptedSway>();
  sway::SwayPlacement placement(sway);
  placement.place(0x400001, {120, 34, false});
  EXPECT_EQ(sway->commands,
            (std::vector<std::string>{"[id=4194305] floating enable, move absolute position 120 px 34 px"}));

  // Not mapped on sway's side yet: placed when it comes, at the last place asked.
  sway->commands.clear();
  sway->refusals["[id=4194306]"] = "No matching node.";
  placement.place(0x400002, {5, 6, false});
  placement.place(0x400002, {7, 8, true});
  sway->refusals.clear();
  placement.handleWindowEvent(windowEvent("new", 0x400009));  // another window
  placement.handleWindowEvent(windowEvent("focus", 0x400002));
  placement.handleWindowEvent(windowEvent("new", nullptr));
  ASSERT_EQ(sway->commands.size(), 2u);
  placement.handleWindowEvent(windowEvent("new", 0x400002));
  ASSERT_EQ(sway->commands.size(), 3u);
  EXPECT_EQ(sway->commands.back(), "[id=4194306] floating enable, sticky enable, move absolute position 7 px 8 px");
  // Placed once only.
  placement.handleWindowEvent(windowEvent("new", 0x400002));
  EXPECT_EQ(sway->commands.size(), 3u);

  // A window closed before sway placed it is forgotten.
  sway->refusals["[id=4194307]"] = "No matching node.";
  placement.place(0x400003, {1, 2, false});
  sway->refusals.clear();
  placement.handleWindowEvent(windowEvent("close", 0x400003));
  placement.handleWindowEvent(windowEvent("new", 0x400003));
  EXPECT_EQ(sway->commands.size(), 4u);
}

}  // namespace
}  // namespace gp
