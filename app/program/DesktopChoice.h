#pragma once
// Which desktop the app runs on, chosen once at start: the simulated one
// when GLIMMERPOD_SCENE names a scene (demonstrations and end-to-end tests),
// else the X11 display that DISPLAY names, else none (headless, as a
// service with only its log to show).
#include <string>

#include "platform/foundation/Environment.h"

namespace gp {

enum class DesktopKind { Simulated, X11, Headless };

struct DesktopChoice {
  DesktopKind kind = DesktopKind::Headless;
  std::string display;  // for X11
};

DesktopChoice chooseDesktop(const Environment& environment);

}  // namespace gp
