#pragma once
// Scenes: a simulated desktop written down as JSON, for tests, demonstrations
// and the Linux build (GLIMMERPOD_SCENE names one). docs/SCENES.md has an
// example; tests/simulated/scenes/ holds working ones.
//
// A scene is one object; every member is optional and an unknown member is an
// error (so a misspelt key is caught). Geometry is in window-server
// coordinates: origin at the top-left corner of the primary display, y
// growing downwards. A rectangle is [x, y, width, height], a point [x, y].
//
//   displays        list of displays, the primary one first; default one
//                   1440 x 900 display at scale 2 with one Space
//     id            whole number >= 1 (required)
//     uuid          text; default made from the id
//     spacesIdentifier  how Space lists name it; default the uuid ("Main" is usual
//                   when displays share their Spaces)
//     frame         rectangle (required)
//     visibleFrame  rectangle; default the frame below the menu bar
//     scale         number > 0, default 2
//     menuBarThickness  number >= 0, default 24
//     spaces        list of {"id": n, "type": "desktop" | "fullscreen" | n};
//                   default one desktop Space
//     currentSpace  id of the Space shown; default the first
//   applications    list, in launch order
//     pid           whole number >= 1; default the next free one
//     desktopId, name, executable   texts; desktopId is the application's
//                   identifier ("code", "terminal"; see SceneAppIds.h)
//     hidden        true or false
//     responseDelay seconds each accessibility call takes (a shorter messaging
//                   time-out makes the call fail)
//     lazyTree      true: window contents stay out of the tree until the client
//                   sets AXManualAccessibility or AXEnhancedUserInterface
//     attributes    extra attributes of the application element
//     elements      elements below the application besides its windows
//     windows       list, front to back
//       number      whole number >= 1; default the next free one
//       tag         a name tests find the window element by
//       title       text
//       bounds      rectangle, default [100, 100, 800, 600]
//       layer       whole number, default 0
//       alpha       0 to 1, default 1
//       space       Space id; default the Space its display shows
//       allSpaces, minimized, fullScreen, desktopElement   true or false, default false
//       orderedIn, accessible, numberReadable  true or false, default true
//       subrole     default "AXStandardWindow"
//       identifier, description   texts
//       attributes  extra attributes of the window element
//       children    elements
//   windowOrder     window numbers front to back; the rest follow in the order
//                   listed; default: windows in the order listed, first
//                   application first
//   frontmost       pid of the front application; default the owner of the
//                   front ordinary window on screen
//   pointer         point, default [720, 450]
//   idleSeconds     seconds since the last input, default 0
//   trusted         accessibility permission, default true
//   spacesAvailable whether the Space functions answer, default true
//   takenHotKeys    list of {"keyCode": n, "modifiers": n} held by others
//   scripts         list of rules, the first match decides:
//                   {"contains": text, "result": text, "error": text,
//                    "activate": application id, "raiseWindow": number}
//   installed       list of {"desktopId", "name", "executable"} that open()
//                   may launch
//
// An element: {"tag", "role" (default "AXGroup"), "subrole", "title",
// "value", "identifier", "description", "frame" (rectangle), "classes" (list
// of texts: the DOM classes, AXDOMClassList), "focused" (true: the
// application's focused element), "attributes", "settable" (list of
// attribute names a client may write), "actions" (list), "children"}.
//
// An attribute value is text, true or false, a number, a list of texts, or
// {"point": [x, y]}, {"size": [w, h]} or {"rect": [x, y, w, h]}.
#include <memory>
#include <string>
#include <string_view>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Expected.h"
#include "platform/simulated/Scene.h"
#include "platform/simulated/SimulatedDesktop.h"

namespace gp::sim {

// Scene files larger than this are refused.
inline constexpr std::size_t kMaxSceneBytes = 16u << 20;

// Checks kinds and ranges; the error names the first bad member by its path.
Expected<Scene> parseScene(std::string_view text);
Expected<Scene> readSceneFile(const std::string& path);

// A new desktop holding the scene; fails (naming the place) for what only the
// whole scene shows, such as a window number used twice or an unknown Space.
Expected<std::shared_ptr<SimulatedDesktop>> buildDesktop(const Scene& scene,
                                                         const MediaClock* clock = nullptr);
Expected<std::shared_ptr<SimulatedDesktop>> loadDesktop(const std::string& path,
                                                        const MediaClock* clock = nullptr);

}  // namespace gp::sim
