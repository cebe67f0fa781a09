#pragma once
// Plain descriptions of what a simulated desktop holds: displays with their
// Spaces, applications with their windows and accessibility trees, and the
// answers its script runner gives. Scenes are read into these, and tests
// build them directly. Geometry is in window-server coordinates: origin at the
// top-left corner of the primary display, y downwards.
#include <sys/types.h>

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/system/AXValue.h"
#include "platform/system/ScreenGeometry.h"
#include "platform/system/Spaces.h"

namespace gp::sim {

struct Display {
  std::uint32_t id = 1;
  std::string uuid;              // empty: made from the id
  std::string spacesIdentifier;  // how Space lists name it; empty: the uuid ("Main" is common)
  ScreenRect frame{0, 0, 1440, 900};
  std::optional<ScreenRect> visibleFrame;  // default: the frame below the menu bar
  double scaleFactor = 2;
  double menuBarThickness = 24;
  std::vector<SpaceInfo> spaces;   // empty: one desktop Space with a fresh id
  std::uint64_t currentSpace = 0;  // 0: the first Space
};

// An element below an application or a window. Common attributes have fields;
// any other goes in `attributes` (AXDOMClassList, AXDOMIdentifier ...).
struct Element {
  std::string tag;  // a name a test finds the element by; not an attribute
  std::string role = "AXGroup";
  std::string subrole, title, identifier, description;
  std::optional<AXValue> value;
  std::optional<ScreenRect> frame;  // gives AXPosition, AXSize and AXFrame
  // The DOM classes of an element of a web-based application (AXDOMClassList);
  // empty: the element has none.
  std::vector<std::string> classes;
  bool focused = false;  // the application's focused element
  std::map<std::string, AXValue> attributes;
  std::set<std::string> settable;  // attributes a client may write
  std::vector<std::string> actions;
  std::vector<Element> children;
};

struct Window {
  std::uint32_t number = 0;  // 0: the next free number
  std::string tag;
  std::string title;
  ScreenRect bounds{100, 100, 800, 600};
  int layer = 0;
  double alpha = 1;
  // The Space it is on; none: the Space its display shows now.
  std::optional<std::uint64_t> space;
  bool allSpaces = false;  // shown on every Space of its display
  bool minimized = false;
  bool fullScreen = false;
  bool orderedIn = true;        // false: exists but is not shown (an off-screen window)
  bool desktopElement = false;  // the desktop picture or its icons
  bool accessible = true;       // listed in the application's AXWindows
  bool numberReadable = true;   // its element answers with its window number
  std::string subrole = "AXStandardWindow";
  std::string identifier, description;
  std::map<std::string, AXValue> attributes;
  std::vector<Element> children;
};

struct Application {
  pid_t pid = 0;  // 0: the next free pid
  std::string desktopId;
  std::string name;
  std::string executablePath;
  bool hidden = false;
  // Seconds every accessibility call about this application takes; a call
  // whose messaging time-out is shorter fails.
  double responseDelay = 0;
  // Like web-based applications: window contents stay out of the tree until
  // AXManualAccessibility or AXEnhancedUserInterface is set to true.
  bool lazyTree = false;
  std::map<std::string, AXValue> attributes;  // extra attributes of the application element
  std::vector<Element> elements;              // children of the application besides its windows
  std::vector<Window> windows;                // front to back
};

struct InstalledApplication {
  std::string desktopId;
  std::string name;
  std::string executablePath;
};

// What running a script does: the first rule whose `contains` occurs in the
// script (an empty one matches every script) decides.
struct ScriptRule {
  std::string contains;
  std::string result;
  std::optional<std::string> error;          // fail with this message instead
  std::optional<std::string> activate;       // application identifier to bring to the front
  std::optional<std::uint32_t> raiseWindow;  // window number to raise
};

struct HotKeyCombination {
  std::uint32_t keyCode = 0;
  std::uint32_t modifiers = 0;
  bool operator==(const HotKeyCombination&) const = default;
  auto operator<=>(const HotKeyCombination&) const = default;
};

struct Scene {
  std::vector<Display> displays;           // empty: one 1440 x 900 display at 2x
  std::vector<Application> applications;   // in launch order
  std::vector<std::uint32_t> windowOrder;  // front to back; unlisted windows follow
  std::optional<pid_t> frontmost;          // none: the owner of the front window
  ScreenPoint pointer{720, 450};
  double idleSeconds = 0;
  bool trusted = true;
  bool spacesAvailable = true;
  std::vector<HotKeyCombination> takenHotKeys;  // held by other applications
  std::vector<ScriptRule> scripts;
  std::vector<InstalledApplication> installed;  // launchable by open()
};

}  // namespace gp::sim
