/*
 * Checks how scene text in JSON becomes a simulated desktop. sim::parseScene comes first and
 * refuses bad syntax, unknown members and values of the wrong kind; sim::buildDesktop then takes
 * the parsed scene and refuses ids and references that contradict each other. An error message
 * names the place in the scene, and the tests look for that text inside it. The last tests read
 * scenes from files, and start a whole desktop from an environment variable.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DesktopTestSupport.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/MapEnvironment.h"
#include "platform/simulated/LinuxDesktop.h"
#include "platform/simulated/SceneLoader.h"
#include "platform/system/AXNames.h"

namespace gp {
namespace {

using test::DesktopFixture;
using test::scenePath;

// Has no SetUp of its own, so a test has to call loadScene before it touches desktop or the
// services.
class SceneLoaderTest : public DesktopFixture {};

TEST_F(SceneLoaderTest, ExampleSceneLoadsEverythingItDescribes) {
  loadScene();

  auto displays = desktop->displays();
  ASSERT_EQ(displays.size(), 2u);
  EXPECT_EQ(displays[0].uuid, "8E1C4C52-0B7A-4F0E-9C1D-6A1B2C3D4E01");
  // A display is known to the Spaces service by the same text as its uuid, which lets the two be
  // matched.
  EXPECT_EQ(displays[0].spacesIdentifier, displays[0].uuid);
  ASSERT_EQ(displays[0].spaces.size(), 2u);
  EXPECT_TRUE(displays[0].spaces[1].isFullscreen());
  // Space ids are shared by all displays and do not start again for each one: the first display
  // has two Spaces and the second shows Space 3.
  EXPECT_EQ(displays[1].currentSpace, 3u);

  std::vector<std::string> bundles;
  for (const auto& app : desktop->applications()) bundles.push_back(app.desktopId);
  EXPECT_EQ(bundles,
            (std::vector<std::string>{"code", "claude-desktop",
                                      "terminal", "com.apple.dock"}));
  EXPECT_EQ(desktop->frontmost(), 501);
  // Listed front to back, first application first.
  EXPECT_EQ(desktop->windowOrder(), (std::vector<std::uint32_t>{31, 32, 40, 41, 50, 5, 6}));
  EXPECT_EQ(desktop->window(32)->bounds, (ScreenRect{1500, 40, 1200, 800}));
  // The answer is a display's uuid, so it can be compared with displays() directly. Window 32 lies
  // on the second display.
  EXPECT_EQ(desktop->displayIdentifierForWindow(32), displays[1].uuid);
  EXPECT_EQ(desktop->pointer(), (ScreenPoint{720, 450}));
  // The desktop was given the scheduler's manual clock, which this test does not advance, so the
  // idle time is just what the scene says.
  EXPECT_DOUBLE_EQ(desktop->idleSeconds(), 3);

  auto terminal = desktop->taggedElement("terminal-1");
  ASSERT_FALSE(terminal.isNull());
  auto classes = ax().stringsAttribute(terminal, ax::DOMClassList);
  ASSERT_TRUE(classes.ok()) << classes.error().message;
  EXPECT_EQ(*classes, std::vector<std::string>{"xterm-helper-textarea"});
  // The focused element reached through the application is the same one found by its tag: elements
  // compare by what they refer to.
  EXPECT_EQ(*ax().elementAttribute(ax().applicationElement(501), ax::FocusedUIElement), terminal);

  // Nothing in this test has registered the key before, so the refusal can only come from the
  // scene's list of taken keys.
  EXPECT_FALSE(services.hotKeys->registerHotKey(45, 0x1900, [] {}).ok()) << "taken by the scene";
  // iTerm is not among the running applications listed above, so a script for it fails. Opening a
  // path with it works all the same, because that needs it only to be installed.
  EXPECT_TRUE(services.scriptRunner->run("tell application \"iTerm\"").error().message ==
              "Application isn't running.");
  EXPECT_TRUE(services.workspace->open("/tmp", "com.googlecode.iterm2").ok())
      << "installed by the scene";
}

// Used by two tests: in the first the error comes from parsing, in the second parsing must succeed
// and the error comes from building.
struct BadScene {
  const char* json;
  const char* error;  // the message must contain this
};

TEST(SceneParseTest, BadScenesAreRefusedNamingThePlace) {
  // Among the refused pids, 4294967297 is 2^32 + 1: cut to 32 bits it would become 1 and pass as a
  // valid pid, so the range must be checked before the value is narrowed.
  const BadScene cases[] = {
      {"{\"applications\": [", "scene is not JSON"},
      {"[]", "scene: expected an object"},
      {R"({"aplications": []})", "scene: unknown member \"aplications\""},
      {R"({"applications": {}})", "applications: expected a list"},
      {R"({"applications": [{"pid": -3}]})", "applications[0].pid: expected a whole number from 1"},
      {R"({"applications": [{"pid": 1.5}]})", "applications[0].pid: expected a whole number"},
      {R"({"applications": [{"pid": 4294967297}]})",
       "applications[0].pid: expected a whole number"},
      {R"({"applications": [{"windows": [{"bounds": [0, 0, 10]}]}]})",
       "applications[0].windows[0].bounds: expected [x, y, width, height]"},
      {R"({"applications": [{"windows": [{"bounds": [0, 0, -1, 10]}]}]})",
       "applications[0].windows[0].bounds: expected [x, y, width, height]"},
      {R"({"applications": [{"windows": [{"alpha": 2}]}]})",
       "applications[0].windows[0].alpha: expected a number"},
      {R"({"applications": [{"windows": [{"titel": "x"}]}]})",
       "applications[0].windows[0]: unknown member \"titel\""},
      {R"({"applications": [{"elements": [{"children": {}}]}]})",
       "applications[0].elements[0].children: expected a list"},
      {R"({"applications": [{"elements": [{"attributes": {"AXThing": {"weird": 1}}}]}]})",
       "applications[0].elements[0].attributes.AXThing"},
      {R"({"applications": [{"elements": [{"attributes": {"AXList": ["a", 2]}}]}]})",
       "applications[0].elements[0].attributes.AXList"},
      {R"({"applications": [{"elements": [{"settable": "AXValue"}]}]})",
       "applications[0].elements[0].settable: expected a list of texts"},
      {R"({"applications": [{"elements": [{"classes": "xterm-helper-textarea"}]}]})",
       "applications[0].elements[0].classes: expected a list of texts"},
      {R"({"displays": [{"frame": [0, 0, 10, 10]}]})", "displays[0]: a display needs an id"},
      {R"({"displays": [{"id": 1}]})", "displays[0]: a display needs a frame"},
      {R"({"displays": [{"id": 1, "frame": [0, 0, 10, 10], "spaces": [{"id": 1, "type": "tiled"}]}]})",
       "displays[0].spaces[0].type"},
      {R"({"displays": [{"id": 1, "frame": [0, 0, 10, 10], "spaces": [{"type": 0}]}]})",
       "displays[0].spaces[0]: a Space needs an id"},
      {R"({"trusted": "yes"})", "trusted: expected true or false"},
      {R"({"windowOrder": ["31"]})", "windowOrder[0]: expected a window number"},
      {R"({"pointer": [1]})", "pointer: expected [x, y]"},
      {R"({"idleSeconds": -1})", "idleSeconds: expected a number"},
      {R"({"takenHotKeys": [{"modifiers": 256}]})", "takenHotKeys[0]: a hot key needs a keyCode"},
      {R"({"installed": [{"name": "x"}]})",
       "installed[0]: an installed application needs a desktopId"},
      {R"({"scripts": [{"raiseWindow": 0}]})", "scripts[0].raiseWindow: expected a whole number"},
  };
  for (const auto& c : cases) {
    // The JSON itself serves as the name of the case when one fails.
    SCOPED_TRACE(c.json);
    auto scene = sim::parseScene(c.json);
    // Stops the test if a bad scene is accepted, since there is then no error to read the message
    // from.
    ASSERT_FALSE(scene.ok());
    EXPECT_NE(scene.error().message.find(c.error), std::string::npos) << scene.error().message;
  }
}

TEST(SceneParseTest, DeepNestingIsRefusedNotRecursedInto) {
  std::string deep = R"({"applications": [{"elements": [)";
  // Each round opens an object and a list, so 600 rounds add 1200 levels to the four already open.
  // The second loop and the last line close them all, which leaves the depth as the only thing
  // wrong with the text.
  for (int i = 0; i < 600; ++i) deep += R"({"children": [)";
  for (int i = 0; i < 600; ++i) deep += "]}";
  deep += "]}]}";
  auto scene = sim::parseScene(deep);
  ASSERT_FALSE(scene.ok());
  // The refusal comes from the JSON step, before any code walks the elements and their children.
  EXPECT_NE(scene.error().message.find("scene is not JSON"), std::string::npos)
      << scene.error().message;
}

// Texts, flags, numbers and lists of texts are written as plain JSON. A point, size or rectangle
// is wrapped in an object whose member name gives the kind, because a bare list is read as texts
// only.
TEST(SceneParseTest, AttributeValuesOfEveryKind) {
  auto scene = sim::parseScene(R"({"applications": [{"elements": [{"attributes": {
      "AXText": "a", "AXFlag": true, "AXNumber": 2.5, "AXList": ["x", "y"],
      "AXPoint": {"point": [1, 2]}, "AXSizeValue": {"size": [3, 4]}, "AXRect": {"rect": [1, 2, 3, 4]}}}]}]})");
  ASSERT_TRUE(scene.ok()) << scene.error().message;
  const auto& attrs = scene->applications[0].elements[0].attributes;
  // std::get throws if the value holds another kind, so each of these lines checks the kind as
  // well as the content.
  EXPECT_EQ(std::get<std::string>(attrs.at("AXText")), "a");
  EXPECT_TRUE(std::get<bool>(attrs.at("AXFlag")));
  EXPECT_DOUBLE_EQ(std::get<double>(attrs.at("AXNumber")), 2.5);
  EXPECT_EQ(std::get<std::vector<std::string>>(attrs.at("AXList")),
            (std::vector<std::string>{"x", "y"}));
  EXPECT_EQ(std::get<ScreenPoint>(attrs.at("AXPoint")), (ScreenPoint{1, 2}));
  EXPECT_EQ(std::get<ScreenSize>(attrs.at("AXSizeValue")), (ScreenSize{3, 4}));
  EXPECT_EQ(std::get<ScreenRect>(attrs.at("AXRect")), (ScreenRect{1, 2, 3, 4}));
}

TEST(SceneParseTest, OlderReverseDomainIdsReadAsTheCurrentOnes) {
  // Scenes written before named applications "com.<vendor>.<Product>"; they
  // keep loading with the identifiers the app's desktop services use today.
  const struct {
    // A match needs the whole identifier. com.Terminal and org.gnome.Terminal end like
    // com.apple.Terminal, and com.apple.dock begins like it, yet all three stay unchanged.
    const char* written;
    const char* read;
  } cases[] = {
      {"com.apple.Terminal", "terminal"},
      {"com.microsoft.VSCode", "code"},
      {"com.todesktop.230313mzl4w4u92", "cursor"},
      {"com.exafunction.windsurf", "windsurf"},
      {"com.anthropic.claudefordesktop", "claude-desktop"},
      // Current identifiers, and older ones of applications the app does not
      // know, stay as written.
      {"code", "code"},
      {"terminal", "terminal"},
      {"com.apple.dock", "com.apple.dock"},
      {"com.googlecode.iterm2", "com.googlecode.iterm2"},
      {"com.Terminal", "com.Terminal"},
      {"org.gnome.Terminal", "org.gnome.Terminal"},
  };
  for (const auto& c : cases) {
    // The quoted identifier is put into the three places where a scene can name an application: a
    // running one, an installed one and the one a script activates. All three must be read alike,
    // or a script would name an application the desktop knows under another identifier.
    const std::string id = std::string("\"") + c.written + "\"";
    auto scene = sim::parseScene(R"({"applications": [{"desktopId": )" + id + R"(}],
                                     "installed": [{"desktopId": )" + id + R"(}],
                                     "scripts": [{"contains": "x", "activate": )" + id + "}]}");
    ASSERT_TRUE(scene.ok()) << scene.error().message;
    EXPECT_EQ(scene->applications.at(0).desktopId, c.read) << c.written;
    EXPECT_EQ(scene->installed.at(0).desktopId, c.read) << c.written;
    EXPECT_EQ(scene->scripts.at(0).activate, c.read) << c.written;
  }
}

TEST(SceneBuildTest, ScenesThatContradictThemselvesAreRefused) {
  // Pids left out of a scene count up from 501, so the second application in the case with two
  // windows numbered 31 is reported as 502. Window numbers must be unique over all applications,
  // and Space ids over all displays, not just within one.
  const BadScene cases[] = {
      {R"({"applications": [{"pid": 501}, {"pid": 501}]})",
       "applications[1]: application 501: pid is already running"},
      {R"({"applications": [{"windows": [{"number": 31}]}, {"windows": [{"number": 31}]}]})",
       "applications[1]: application 502: window number 31 is already used"},
      {R"({"applications": [{"windows": [{"number": 31}, {"number": 31}]}]})",
       "window number 31 is already used"},
      {R"({"applications": [{"windows": [{"space": 9}]}]})",
       "applications[0]: application 501: window on unknown Space 9"},
      {R"({"displays": [{"id": 1, "frame": [0, 0, 10, 10], "spaces": [{"id": 1}], "currentSpace": 5}]})",
       "displays: display 1: current Space 5 is not one of its Spaces"},
      {R"({"displays": [{"id": 1, "frame": [0, 0, 10, 10]}, {"id": 1, "frame": [10, 0, 10, 10]}]})",
       "displays: display 1: id must be unique"},
      {R"({"displays": [{"id": 1, "frame": [0, 0, 10, 10], "spaces": [{"id": 4}]},
                        {"id": 2, "frame": [10, 0, 10, 10], "spaces": [{"id": 4}]}]})",
       "Space id 4 must be unique"},
      {R"({"windowOrder": [99]})", "windowOrder[0]: no window 99"},
      {R"({"frontmost": 42})", "frontmost: no application with pid 42"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    auto scene = sim::parseScene(c.json);
    // Parsing looks at each value by itself, so these scenes must get through it. Only building,
    // which brings the parts together, can see that they disagree.
    ASSERT_TRUE(scene.ok()) << scene.error().message;
    auto desktop = sim::buildDesktop(*scene);
    ASSERT_FALSE(desktop.ok());
    EXPECT_NE(desktop.error().message.find(c.error), std::string::npos) << desktop.error().message;
  }
}

// The scene names neither a frontmost application nor a current Space. The result of 12 therefore
// also rests on the display showing the first Space in its list, which hides the window on Space
// 2.
TEST(SceneBuildTest, FrontmostDefaultsToTheOwnerOfTheFrontWindowOnScreen) {
  // The first window is on a Space not shown and the second is minimised, so
  // the third one's application is in front.
  auto scene = sim::parseScene(R"({
      "displays": [{"id": 1, "frame": [0, 0, 1440, 900], "spaces": [{"id": 1}, {"id": 2}]}],
      "applications": [{"pid": 10, "windows": [{"space": 2}]},
                       {"pid": 11, "windows": [{"minimized": true}]},
                       {"pid": 12, "windows": [{}]}]})");
  ASSERT_TRUE(scene.ok()) << scene.error().message;
  auto desktop = sim::buildDesktop(*scene);
  ASSERT_TRUE(desktop.ok()) << desktop.error().message;
  EXPECT_EQ((*desktop)->frontmost(), 12);
}

TEST(SceneFileTest, TheDocumentedExampleLoads) {
  auto doc = files::readFile(std::string(GP_SOURCE_DIR) + "/docs/SCENES.md", 1 << 20);
  ASSERT_TRUE(doc.ok()) << doc.error().message;
  const auto start = doc->find("```json\n");
  ASSERT_NE(start, std::string::npos);
  // The opening fence with its language name and line break is 3 + 4 + 1 = 8 characters long, so
  // the JSON starts at start + 8. The search for the closing fence must begin there, or it would
  // find the opening one again.
  const auto end = doc->find("```", start + 8);
  auto scene = sim::parseScene(doc->substr(start + 8, end - start - 8));
  ASSERT_TRUE(scene.ok()) << scene.error().message;
  auto desktop = sim::buildDesktop(*scene);
  // The example has to build as well as parse, so editing the document with a repeated id or a
  // wrong reference breaks this test.
  ASSERT_TRUE(desktop.ok()) << desktop.error().message;
  // The element tagged stop is part of what the document promises; removing or renaming it there
  // fails here.
  EXPECT_FALSE((*desktop)->taggedElement("stop").isNull());
}

TEST(SceneFileTest, MissingFileSaysWhichAndWhy) {
  auto scene = sim::readSceneFile("/nonexistent/scene.json");
  ASSERT_FALSE(scene.ok());
  // The path is in the message, so whoever started the program can see which file was meant.
  EXPECT_NE(scene.error().message.find("cannot read scene /nonexistent/scene.json"),
            std::string::npos);
}

TEST(LinuxDesktopTest, StartsEmptyFromTheNamedSceneOrEmptyWithTheReason) {
  ManualScheduler sched;
  {
    // With no variable set, an empty desktop is the normal start and not a problem, so no reason
    // is given.
    auto start = startLinuxDesktop(MapEnvironment{});
    EXPECT_FALSE(start.problem);
    EXPECT_TRUE(start.desktop->applications().empty());
    auto services = makeSimulatedServices(start.desktop, sched);
    auto screens = services.screens->screens();
    ASSERT_EQ(screens.size(), 1u);
    EXPECT_EQ(screens[0].frame, (ScreenRect{0, 0, 1440, 900}));
    // The visible frame is 900 - 876 = 24 points shorter than the full one.
    EXPECT_EQ(screens[0].visibleFrame, (ScreenRect{0, 0, 1440, 876}));
    EXPECT_DOUBLE_EQ(screens[0].scaleFactor, 2);
    // Even without a scene the display has Spaces to report, so callers need no special case for
    // the empty desktop.
    EXPECT_TRUE(services.spaces->managedDisplaySpaces().ok());
  }
  {
    auto start =
        startLinuxDesktop(MapEnvironment{{kSceneVariable, scenePath("two-displays.json")}});
    // The streamed text is evaluated only when the expectation fails, which is just when problem
    // holds a value to dereference.
    EXPECT_FALSE(start.problem) << *start.problem;
    EXPECT_EQ(start.desktop->applications().size(), 4u);
  }
  {
    // An unreadable scene does not stop the start: the caller gets the reason, with the name of
    // the variable in front, together with a usable desktop that has one display and no
    // applications.
    auto start = startLinuxDesktop(MapEnvironment{{kSceneVariable, scenePath("missing.json")}});
    ASSERT_TRUE(start.problem);
    EXPECT_NE(start.problem->find("GLIMMERPOD_SCENE: cannot read scene"), std::string::npos)
        << *start.problem;
    EXPECT_TRUE(start.desktop->applications().empty());
    EXPECT_EQ(start.desktop->displays().size(), 1u);
  }
}

}  // namespace
}  // namespace gp
