#pragma once
// What the program's session lists share, made once by the entry: one emoji
// picker for the popover's list and the main window's (closed for a second
// folder when a second list opens it), and the desktop's alert sound for an
// action a list refuses. Main thread only.
#include "app/shell/SessionListLinks.h"

namespace gp {

class WidgetContext;
struct DesktopServices;

// The context must outlive what this returns; a desktop without a beeper
// leaves the lists silent.
SessionListLinks makeSessionListLinks(WidgetContext& widgets, const DesktopServices& desktop);

}  // namespace gp
