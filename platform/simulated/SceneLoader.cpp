// Reading a scene's JSON into a sim::Scene.
#include "platform/simulated/SceneLoader.h"

#include <limits>

#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/simulated/SceneAppIds.h"
#include "platform/simulated/SceneFields.h"

namespace gp::sim {

namespace {

using Json = nlohmann::json;

// integer compares in 64 signed bits, so the limits are held in that type. Checking against them
// first is what keeps the later casts to narrower types from cutting a value short.
constexpr std::int64_t kMaxPid = std::numeric_limits<pid_t>::max();
constexpr std::int64_t kMaxWindow = std::numeric_limits<std::uint32_t>::max();
constexpr std::int64_t kMaxU32 = std::numeric_limits<std::uint32_t>::max();
// Space ids are stored unsigned but read as signed numbers, so the largest one a scene can give is
// the signed maximum.
constexpr std::int64_t kMaxId = std::numeric_limits<std::int64_t>::max();

// Calls itself for the children, depth first and in the order listed, handing down the same
// SceneProblem and the path of each child. A fault deep in a tree is thus named in full, as in
// applications[0].windows[2].children[1].role.
Element readElement(SceneProblem& p, const Json& v, const std::string& path) {
  SceneFields f(p, v, path,
                {"tag", "role", "subrole", "title", "value", "identifier", "description", "frame",
                 "classes", "focused", "attributes", "settable", "actions", "children"});
  Element e;
  e.tag = f.text("tag");
  e.role = f.text("role", "AXGroup");
  e.subrole = f.text("subrole");
  e.title = f.text("title");
  // value and frame stay unset when the scene leaves them out, unlike the texts around them, which
  // become empty.
  e.value = f.value("value");
  e.identifier = f.text("identifier");
  e.description = f.text("description");
  e.frame = f.rect("frame");
  e.classes = f.texts("classes");
  e.focused = f.flag("focused", false);
  e.attributes = f.attributes("attributes");
  for (auto& name : f.texts("settable")) e.settable.insert(std::move(name));
  e.actions = f.texts("actions");
  for (const auto& [child, childPath] : f.items("children")) {
    e.children.push_back(readElement(p, *child, childPath));
  }
  return e;
}

Window readWindow(SceneProblem& p, const Json& v, const std::string& path) {
  SceneFields f(p, v, path,
                {"number", "tag", "title", "bounds", "layer", "alpha", "space", "allSpaces",
                 "minimized", "fullScreen", "orderedIn", "desktopElement", "accessible", "numberReadable",
                 "subrole", "identifier", "description", "attributes", "children"});
  Window w;
  // 0 stands for "no number given", which cannot clash with a real one because the range starts at
  // 1. A bad number also gives 0, but it has been reported by then and the scene is refused.
  w.number = static_cast<std::uint32_t>(f.integer("number", 1, kMaxWindow).value_or(0));
  w.tag = f.text("tag");
  w.title = f.text("title");
  // Assigned only when a good rectangle was read, so that the default in Window stands otherwise;
  // space below works the same way.
  if (auto r = f.rect("bounds")) w.bounds = *r;
  // The whole int range is allowed, negative layers included, and an absent layer is 0.
  w.layer = static_cast<int>(
      f.integer("layer", std::numeric_limits<int>::min(), std::numeric_limits<int>::max())
          .value_or(0));
  w.alpha = f.number("alpha", 1, 0, 1);
  if (auto space = f.integer("space", 1, kMaxId)) w.space = static_cast<std::uint64_t>(*space);
  w.allSpaces = f.flag("allSpaces", false);
  w.minimized = f.flag("minimized", false);
  w.fullScreen = f.flag("fullScreen", false);
  w.orderedIn = f.flag("orderedIn", true);
  w.desktopElement = f.flag("desktopElement", false);
  w.accessible = f.flag("accessible", true);
  w.numberReadable = f.flag("numberReadable", true);
  w.subrole = f.text("subrole", "AXStandardWindow");
  w.identifier = f.text("identifier");
  w.description = f.text("description");
  w.attributes = f.attributes("attributes");
  for (const auto& [child, childPath] : f.items("children")) {
    w.children.push_back(readElement(p, *child, childPath));
  }
  return w;
}

Application readApplication(SceneProblem& p, const Json& v, const std::string& path) {
  SceneFields f(p, v, path,
                {"pid", "desktopId", "name", "executable", "hidden", "responseDelay", "lazyTree",
                 "attributes", "elements", "windows"});
  Application a;
  // As with window numbers, 0 means that the scene gave no pid.
  a.pid = static_cast<pid_t>(f.integer("pid", 1, kMaxPid).value_or(0));
  // Ids pass through currentAppId here, in script rules and in the installed list alike; a new
  // place that reads an application id needs the same call, or its ids may not match these.
  a.desktopId = currentAppId(f.text("desktopId"));
  a.name = f.text("name");
  a.executablePath = f.text("executable");
  a.hidden = f.flag("hidden", false);
  // Only the lower limit is given, so any finite delay from 0 up is accepted.
  a.responseDelay = f.number("responseDelay", 0, 0);
  a.lazyTree = f.flag("lazyTree", false);
  a.attributes = f.attributes("attributes");
  for (const auto& [element, elementPath] : f.items("elements")) {
    a.elements.push_back(readElement(p, *element, elementPath));
  }
  for (const auto& [window, windowPath] : f.items("windows")) {
    a.windows.push_back(readWindow(p, *window, windowPath));
  }
  return a;
}

// The type may be a word or a number, so its JSON kind is looked at before it is read. {"id": 3,
// "type": "fullscreen"} takes the text branch, {"id": 3, "type": 4} the number branch.
SpaceInfo readSpace(SceneProblem& p, const Json& v, const std::string& path) {
  SceneFields f(p, v, path, {"id", "type"});
  SpaceInfo s;
  s.id = static_cast<std::uint64_t>(f.integer("id", 1, kMaxId).value_or(0));
  // integer says nothing about an absent member, so a required one needs this report of its own.
  if (!f.has("id")) p.report(path, "a Space needs an id");
  // has must come first: at throws when the member is missing or v is not an object, and has is
  // false in both cases.
  if (f.has("type") && v.at("type").is_string()) {
    const std::string type = f.text("type");
    if (type == "fullscreen") {
      s.type = SpaceInfo::kFullscreenType;
    } else if (type != "desktop") {
      p.report(f.pathOf("type"), "expected \"desktop\", \"fullscreen\" or a number");
    }
  } else {
    // An absent type comes this way too and becomes 0.
    s.type = static_cast<int>(f.integer("type", 0, std::numeric_limits<int>::max()).value_or(0));
  }
  return s;
}

Display readDisplay(SceneProblem& p, const Json& v, const std::string& path) {
  SceneFields f(p, v, path,
                {"id", "uuid", "spacesIdentifier", "frame", "visibleFrame", "scale",
                 "menuBarThickness", "spaces", "currentSpace"});
  Display d;
  // Required members are checked by hand, as the reads below pass over absent ones in silence. If
  // v was no object at all, the constructor has already reported that, and these later reports
  // change nothing.
  if (!f.has("id")) p.report(path, "a display needs an id");
  if (!f.has("frame")) p.report(path, "a display needs a frame");
  // The fallback 1 is reached only after a report, either the one above or integer's own, so no
  // display with a made-up id leaves parseScene.
  d.id = static_cast<std::uint32_t>(f.integer("id", 1, kMaxU32).value_or(1));
  d.uuid = f.text("uuid");
  d.spacesIdentifier = f.text("spacesIdentifier");
  if (auto r = f.rect("frame")) d.frame = *r;
  // Left unset when absent; State::replaceDisplays works it out from the frame and the menu bar.
  d.visibleFrame = f.rect("visibleFrame");
  d.scaleFactor = f.number("scale", 2, 0.1, 16);
  d.menuBarThickness = f.number("menuBarThickness", 24, 0, 1000);
  for (const auto& [space, spacePath] : f.items("spaces"))
    d.spaces.push_back(readSpace(p, *space, spacePath));
  // 0 means not given, and State::replaceDisplays then takes the first Space.
  d.currentSpace = static_cast<std::uint64_t>(f.integer("currentSpace", 1, kMaxId).value_or(0));
  return d;
}

ScriptRule readScript(SceneProblem& p, const Json& v, const std::string& path) {
  SceneFields f(p, v, path, {"contains", "result", "error", "activate", "raiseWindow"});
  ScriptRule r;
  r.contains = f.text("contains");
  r.result = f.text("result");
  // The has test keeps a rule without an error apart from one whose error is an empty text;
  // activate is treated alike.
  if (f.has("error")) r.error = f.text("error");
  if (f.has("activate")) r.activate = currentAppId(f.text("activate"));
  if (auto n = f.integer("raiseWindow", 1, kMaxWindow))
    r.raiseWindow = static_cast<std::uint32_t>(*n);
  return r;
}

}  // namespace

// Reads straight through with one SceneProblem for all nested readers and looks at it only at the
// end, so a partly read scene is not handed out. The problem named is the first in reading order,
// not in file order: a reader's constructor checks for unknown members before any value is read,
// so a misspelt key wins over a bad value in the same object.
Expected<Scene> parseScene(std::string_view text) {
  auto doc = json::parse(text);
  if (!doc) return makeError("scene is not JSON: " + doc.error().message);
  SceneProblem p;
  SceneFields f(p, *doc, "",
                {"displays", "applications", "windowOrder", "frontmost", "pointer", "idleSeconds",
                 "trusted", "spacesAvailable", "takenHotKeys", "scripts", "installed"});
  Scene scene;
  for (const auto& [display, path] : f.items("displays"))
    scene.displays.push_back(readDisplay(p, *display, path));
  for (const auto& [app, path] : f.items("applications")) {
    scene.applications.push_back(readApplication(p, *app, path));
  }
  // The entries are bare numbers, not objects, so no SceneFields can read them and the range check
  // of integer is repeated here. A bad entry is skipped after its report.
  for (const auto& [number, path] : f.items("windowOrder")) {
    auto n = json::toInt64(*number);
    if (!n || *n < 1 || *n > kMaxWindow) {
      p.report(path, "expected a window number");
      continue;
    }
    scene.windowOrder.push_back(static_cast<std::uint32_t>(*n));
  }
  if (auto pid = f.integer("frontmost", 1, kMaxPid)) scene.frontmost = static_cast<pid_t>(*pid);
  if (auto pointer = f.point("pointer")) scene.pointer = *pointer;
  scene.idleSeconds = f.number("idleSeconds", 0, 0);
  scene.trusted = f.flag("trusted", true);
  scene.spacesAvailable = f.flag("spacesAvailable", true);
  for (const auto& [key, path] : f.items("takenHotKeys")) {
    SceneFields k(p, *key, path, {"keyCode", "modifiers"});
    // 0 is an accepted keyCode, so a missing one can't be told from the value and has to be asked
    // for by name. Missing modifiers simply mean 0.
    if (!k.has("keyCode")) p.report(path, "a hot key needs a keyCode");
    scene.takenHotKeys.push_back(HotKeyCombination{
        static_cast<std::uint32_t>(k.integer("keyCode", 0, kMaxU32).value_or(0)),
        static_cast<std::uint32_t>(k.integer("modifiers", 0, kMaxU32).value_or(0))});
  }
  for (const auto& [rule, path] : f.items("scripts"))
    scene.scripts.push_back(readScript(p, *rule, path));
  for (const auto& [app, path] : f.items("installed")) {
    SceneFields a(p, *app, path, {"desktopId", "name", "executable"});
    InstalledApplication installed{currentAppId(a.text("desktopId")), a.text("name"), a.text("executable")};
    // Tests the id after currentAppId, which covers a missing, an empty and a badly typed member
    // in one go; for the last, the report from text came first and stays.
    if (installed.desktopId.empty())
      p.report(path, "an installed application needs a desktopId");
    scene.installed.push_back(std::move(installed));
  }
  if (p.message) return makeError(*p.message);
  return scene;
}

Expected<Scene> readSceneFile(const std::string& path) {
  // The limit is 16 shifted left by 20 bits, or 16,777,216 bytes.
  auto text = files::readFile(path, kMaxSceneBytes);
  if (!text)
    return makeError("cannot read scene " + path + ": " + text.error().message, text.error().code);
  auto scene = parseScene(*text);
  // Puts the file in front of the member's path, giving for example "demo.json:
  // applications[0].name: expected text". Unlike a read failure above, a parse failure passes on
  // no error code.
  if (!scene) return makeError(path + ": " + scene.error().message);
  return scene;
}

}  // namespace gp::sim
