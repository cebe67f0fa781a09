#pragma once
// The focus ring over the app's services, as the program's entry builds it:
// the desktop's accessibility, window list, screens and workspace, the app's
// own queue factory and clocks, and the monitors that see the user's keys and
// clicks (the application's on a display; otherwise nothing feeds them).
#include <memory>
#include <string>

#include "app/attention/ToastTileRing.h"
#include "app/core/AppServices.h"
#include "app/focusring/RingDisplay.h"
#include "app/focusring/TerminalFocusRing.h"

namespace gp {

class AppSettings;
class EventMonitors;
class WidgetContext;

// Everything passed must outlive the ring. `windows` finds the windows of
// window rings; none: through the desktop's accessibility.
std::shared_ptr<TerminalFocusRing> makeFocusRing(const AppServices& services,
                                                 const AppSettings& settings,
                                                 EventMonitors& monitors, std::string dataDir,
                                                 std::shared_ptr<RingDisplay> display,
                                                 std::shared_ptr<const RingWindows> windows = nullptr);

// A window ring's window from the desktop's window list, for a desktop whose
// terminals have no accessibility tree: the window showing the session's
// terminal, found as the terminal jump finds it (a tmux client's window, else
// the terminal program's above the shell) without changing anything. The
// services must outlive it.
std::shared_ptr<const RingWindows> makeWindowListRingWindows(const AppServices& services);

// The rings around the toasts' tiles: the focus ring's ring view, without a
// caption. The context must outlive the rings.
TileRingMaker makeToastTileRings(WidgetContext& widgets);

}  // namespace gp
