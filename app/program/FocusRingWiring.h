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

// Everything passed must outlive the ring.
std::shared_ptr<TerminalFocusRing> makeFocusRing(const AppServices& services,
                                                 const AppSettings& settings,
                                                 EventMonitors& monitors, std::string dataDir,
                                                 std::shared_ptr<RingDisplay> display);

// The rings around the toasts' tiles: the focus ring's ring view, without a
// caption. The context must outlive the rings.
TileRingMaker makeToastTileRings(WidgetContext& widgets);

}  // namespace gp
