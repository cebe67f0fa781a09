#pragma once
// Which desktop integrations to try, in order, from the environment:
// GLIMMERPOD_DESKTOP names them where the user chooses ("kde", or
// "sway;x11"); else, in a Wayland session, the compositors the app knows and
// then the X11 display alone (Xwayland); else the X11 display DISPLAY names.
// Headless comes last: it always starts.
#include <string>
#include <vector>

#include "platform/foundation/Environment.h"

namespace gp {

inline constexpr const char* kDesktopVariable = "GLIMMERPOD_DESKTOP";

std::vector<std::string> integrationCandidates(const Environment& environment);

}  // namespace gp
