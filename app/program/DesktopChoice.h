#pragma once
// Which desktop the app runs on, chosen once at start: the simulated one
// when GLIMMERPOD_SCENE names a scene (demonstrations and end-to-end tests),
// else the X11 display that DISPLAY names, else none (headless, as a
// service with only its log to show). In a Wayland session our windows stay
// on its X11 server (Xwayland); the desktop services then come from the
// compositor that WAYLAND_DISPLAY names.
#include <string>

#include "platform/foundation/Environment.h"

namespace gp {

enum class DesktopKind { Simulated, X11, Headless };

struct DesktopChoice {
  DesktopKind kind = DesktopKind::Headless;
  std::string display;  // for X11
  std::string waylandDisplay;  // for X11 on Xwayland: the compositor's socket
};

DesktopChoice chooseDesktop(const Environment& environment);

}  // namespace gp
