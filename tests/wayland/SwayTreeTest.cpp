// sway's tree and workspaces read into windows and Spaces: which views
// count, their fields, the front-to-back order, and replies that are not
// what they should be.
#include <gtest/gtest.h>

#include "platform/foundation/Files.h"
#include "tests/support/TempDir.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/MapEnvironment.h"
#include "platform/wayland/sway/SwaySession.h"
#include "platform/wayland/sway/SwaySpaces.h"
#include "platform/wayland/sway/SwayTree.h"
#include "platform/wayland/sway/SwayWindowList.h"
#include "tests/wayland/ScriptedSway.h"

namespace gp {
namespace {

using sway::SwayWindow;

// A missing fixture is recorded as a failure that does not stop the test, because gtest's fatal
// ASSERT macros cannot be used in a function that returns a value. The caller then goes on with an
// empty string.
std::string fixture(const std::string& name) {
  auto text = files::readFile(std::string(GP_FIXTURES_DIR) + "/sway/" + name, 1 << 20);
  EXPECT_TRUE(text) << name;
  return text ? *text : std::string();
}

// Gives the views in the order windowsInTree returns them, so the indices used below are places in
// that order. An error from windowsInTree becomes an empty list, which the size checks then catch.
std::vector<SwayWindow> fixtureWindows() {
  auto tree = json::parse(fixture("tree.json"));
  EXPECT_TRUE(tree);
  auto windows = sway::windowsInTree(*tree);
  EXPECT_TRUE(windows);
  return windows ? *windows : std::vector<SwayWindow>{};
}

TEST(SwaySession, TheSocketAndTheBarsConfigurationFromTheEnvironment) {
  // With both variables set, SWAYSOCK wins over I3SOCK.
  EXPECT_EQ(*sway::sessionSocket(MapEnvironment{{"SWAYSOCK", "/run/s.sock"}, {"I3SOCK", "/run/i.sock"}}), "/run/s.sock");
  // An empty SWAYSOCK counts as unset, so the lookup goes on to I3SOCK.
  EXPECT_EQ(*sway::sessionSocket(MapEnvironment{{"SWAYSOCK", ""}, {"I3SOCK", "/run/i.sock"}}), "/run/i.sock");
  EXPECT_FALSE(sway::sessionSocket(MapEnvironment{}));

  test::TempDir home;
  // The result is a callable that looks for the file on each call. XDG_CONFIG_HOME names a
  // directory that does not exist yet, so the first calls have to fall through to later places.
  const auto config = sway::waybarConfig(MapEnvironment{{"HOME", home.path()}, {"XDG_CONFIG_HOME", home.path() + "/xdg"}});
  // The machine running the test may have a waybar configuration of its own, which would be a
  // valid answer here. Empty text is therefore expected only where neither system file exists.
  const bool systemHasOne = files::exists("/etc/xdg/waybar/config") || files::exists("/etc/xdg/waybar/config.jsonc");
  if (!systemHasOne) {
    EXPECT_EQ(config(), "");
  }
  ASSERT_TRUE(files::makeDirs(home.path() + "/.config/waybar").ok());
  // This is found although XDG_CONFIG_HOME is set, because nothing lies under that directory yet.
  // It also covers the .jsonc name, while the later file covers the plain one.
  ASSERT_TRUE(files::writeAtomic(home.path() + "/.config/waybar/config.jsonc", "{\"position\": \"bottom\"}").ok());
  EXPECT_EQ(config(), "{\"position\": \"bottom\"}");  // read when asked, not at the start
  ASSERT_TRUE(files::makeDirs(home.path() + "/xdg/waybar").ok());
  ASSERT_TRUE(files::writeAtomic(home.path() + "/xdg/waybar/config", "{}").ok());
  EXPECT_EQ(config(), "{}");  // XDG_CONFIG_HOME first
}

TEST(SwayTree, ViewsFrontToBackWithTheirFields) {
  std::vector<SwayWindow> windows = fixtureWindows();
  std::vector<std::int64_t> ids;
  for (const auto& w : windows) ids.push_back(w.id);
  // Shown workspaces first; floating above tiled; then sway's focus order.
  // Containers that only split (20) and workspaces are no windows.
  EXPECT_EQ(ids, (std::vector<std::int64_t>{12, 11, 10, 22, 21, 30}));

  // Fatal, because the lines below index up to windows[5].
  ASSERT_EQ(windows.size(), 6u);
  const SwayWindow& xterm = windows[1];
  EXPECT_EQ(xterm.pid, 500);
  EXPECT_EQ(xterm.appId, "XTerm");  // the X11 class where there is no app id
  // The X11 window is kept beside sway's container id (11 here); a native Wayland view such as
  // foot has 0.
  EXPECT_EQ(xterm.x11Window, 6291470u);
  EXPECT_EQ(xterm.title, "xterm");
  EXPECT_TRUE(xterm.focused);
  EXPECT_TRUE(xterm.visible);
  EXPECT_FALSE(xterm.floating);
  EXPECT_EQ(xterm.workspace, "1");
  EXPECT_EQ(xterm.workspaceId, 4);
  EXPECT_EQ(xterm.output, "HEADLESS-1");
  EXPECT_EQ(xterm.rect, (ScreenRect{800, 0, 800, 1080}));

  const SwayWindow& foot = windows[2];
  EXPECT_EQ(foot.appId, "foot");
  EXPECT_EQ(foot.x11Window, 0u);
  EXPECT_EQ(foot.title, "~/src — foot");

  EXPECT_TRUE(windows[0].floating);
  // Full screen does not mean shown: this is container 22, which sorts behind the views of the
  // shown workspaces.
  EXPECT_TRUE(windows[3].fullScreen);  // the mail view, full screen on its workspace
  EXPECT_FALSE(xterm.fullScreen);
  EXPECT_TRUE(windows[4].urgent);
  EXPECT_EQ(windows[4].workspace, "2: mail");
  // The scratchpad is no workspace.
  EXPECT_EQ(windows[5].workspace, "");
  // Id 0 and an empty name together stand for no workspace. SwaySpaces, tested below, gives no
  // Spaces for this same view, container 30.
  EXPECT_EQ(windows[5].workspaceId, 0);
}

TEST(SwayTree, RepliesThatAreNoTree) {
  // Each text is valid JSON of the wrong shape. Either an empty list or EPROTO is accepted, but no
  // other error.
  for (const char* text : {"[]", "{}", "3", R"({"nodes": 3})"}) {
    auto parsed = json::parse(text);
    ASSERT_TRUE(parsed) << text;
    auto windows = sway::windowsInTree(*parsed);
    if (windows) {
      EXPECT_TRUE(windows->empty()) << text;
    } else {
      EXPECT_EQ(windows.error().code, EPROTO) << text;
    }
  }
  // Odd members are read as absent, never thrown on.
  auto odd = json::parse(R"({"nodes": [{"id": "x", "pid": "400", "app_id": 5, "shell": "xdg_shell",
      "rect": [1, 2], "focus": "no", "nodes": {"a": 1}, "floating_nodes": [7]}]})");
  // The text parses, since only the types of the members are wrong.
  ASSERT_TRUE(odd);
  auto windows = sway::windowsInTree(*odd);
  ASSERT_TRUE(windows);
  // The node still counts as one view. Its object-valued "nodes" and the number in
  // "floating_nodes" add no children.
  ASSERT_EQ(windows->size(), 1u);
  EXPECT_EQ((*windows)[0].id, 0);
  // The string "400" is not converted to a number; a pid of the wrong type reads as 0.
  EXPECT_EQ((*windows)[0].pid, 0);
  EXPECT_EQ((*windows)[0].appId, "");
  EXPECT_EQ((*windows)[0].rect, ScreenRect{});
}

TEST(SwayWindowList, ListsEveryViewOrTheShownOnes) {
  auto sway = std::make_shared<swaytest::ScriptedSway>();
  // The scripted sway answers each message type from this map, so changing the entry changes what
  // the next request gets.
  sway->replies[sway::Message::GetTree] = fixture("tree.json");
  sway::SwayWindowList list(sway);
  auto all = list.windows(WindowList::Option::All);
  ASSERT_EQ(all.size(), 6u);
  // The window number is sway's container id, not the X11 window 6291470 of the same view.
  EXPECT_EQ(all[1].number, 11u);
  EXPECT_EQ(all[1].ownerPid, 500);
  EXPECT_EQ(all[1].ownerName, "XTerm");
  EXPECT_EQ(all[1].name, "xterm");
  EXPECT_EQ(all[1].layer, 0);
  EXPECT_TRUE(all[1].onScreen);
  // Three of the six views are on shown workspaces: 12, 11 and 10, the front of the order checked
  // above.
  EXPECT_EQ(list.windows(WindowList::Option::OnScreenOnly).size(), 3u);
  // sway not answering, or answering nonsense: no windows.
  sway->replies[sway::Message::GetTree] = "not json";
  // The same list object gave six windows before, so an unreadable reply must not bring back the
  // earlier answer.
  EXPECT_TRUE(list.windows(WindowList::Option::All).empty());
  sway->replies.clear();
  EXPECT_TRUE(list.windows(WindowList::Option::All).empty());
}

TEST(SwaySpaces, WorkspacesPerOutputAndSwitchingByQuotedName) {
  auto sway = std::make_shared<swaytest::ScriptedSway>();
  sway->replies[sway::Message::GetTree] = fixture("tree.json");
  // The backslashes belong to the JSON, so the name of workspace 8 holds real quotes and
  // semicolons, and that of 13 ends in the control character 7.
  sway->replies[sway::Message::GetWorkspaces] = R"([
    {"id": 4, "num": 1, "name": "1", "output": "HEADLESS-1", "visible": true, "focused": true},
    {"id": 5, "num": 2, "name": "2: mail", "output": "HEADLESS-1", "visible": false, "focused": false},
    {"id": 7, "num": 3, "name": "3", "output": "HEADLESS-2", "visible": true, "focused": false},
    {"id": 8, "num": -1, "name": "x\"; exec rm -rf ~; workspace \"y", "output": "HEADLESS-2", "visible": false},
    {"id": 13, "num": -1, "name": "bell\u0007", "output": "HEADLESS-2", "visible": false}])";
  sway::SwaySpaces spaces(sway);
  auto displays = spaces.managedDisplaySpaces();
  ASSERT_TRUE(displays);
  ASSERT_EQ(displays->size(), 2u);
  EXPECT_EQ((*displays)[0].displayIdentifier, "HEADLESS-1");
  ASSERT_EQ((*displays)[0].spaces.size(), 2u);
  // The current Space is the visible workspace of its output, not the focused one: 7 is current on
  // HEADLESS-2 although the focus is on 4.
  EXPECT_EQ((*displays)[0].currentSpace->id, 4u);
  EXPECT_EQ((*displays)[1].currentSpace->id, 7u);

  EXPECT_EQ(spaces.displayForWindow(21).valueOr(""), "HEADLESS-1");
  // View 21 lies on "2: mail", whose id is 5.
  EXPECT_EQ(spaces.spacesForWindow(21).valueOr(std::vector<std::uint64_t>{}), (std::vector<std::uint64_t>{5}));
  // The fallback holds an element on purpose: an error would yield {1} and fail the check, so only
  // a successful empty answer passes.
  EXPECT_TRUE(spaces.spacesForWindow(30).valueOr(std::vector<std::uint64_t>{1}).empty());
  EXPECT_EQ(spaces.displayForWindow(99).error().code, ENOENT);

  ASSERT_TRUE(spaces.setCurrentSpace("HEADLESS-1", 5));
  ASSERT_TRUE(spaces.setCurrentSpace("HEADLESS-2", 8));
  // Spaces are chosen by id but switched to by name. Quotes inside a name are escaped, so sway
  // reads the second one as a single workspace name and not as several commands.
  EXPECT_EQ(sway->commands, (std::vector<std::string>{"workspace \"2: mail\"",
                                                      "workspace \"x\\\"; exec rm -rf ~; workspace \\\"y\""}));
  // A name with a control character is not sent; a workspace of another
  // output, or none, is not switched to.
  EXPECT_EQ(spaces.setCurrentSpace("HEADLESS-2", 13).error().code, EINVAL);
  EXPECT_EQ(spaces.setCurrentSpace("HEADLESS-2", 5).error().code, ENOENT);
  // Still the two commands from before: both refusals came without anything being sent.
  EXPECT_EQ(sway->commands.size(), 2u);
}

}  // namespace
}  // namespace gp
