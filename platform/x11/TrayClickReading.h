#pragma once
// Where a click on our tray item was, from what the tray host says and what
// the display says. Hosts disagree on Activate's units: most send root
// pixels, a toolkit scaled by the desktop (XFCE at twice the pixels) sends
// its own logical pixels, which are the root's divided by the scale. On X11
// the pointer is on the item when it is clicked, so it is the best witness;
// it is believed where it lies on a panel (outside the work area), close to
// one reading of the host's point, or where no reading of that point is on
// a screen; else (the host's keyboard, a host that moved on) the host's
// point is read in the units that put it on a panel, else on a screen,
// nearest a screen's edge, the host's own pixels on a tie. Pure geometry.
#include <optional>
#include <vector>

#include "platform/system/Screens.h"
#include "platform/x11/X11Geometry.h"

namespace gp {

struct TrayClickReading {
  double x = 0, y = 0;  // root pixels
  enum class From { Pointer, HostPixels, HostScaled } from = From::HostPixels;
  bool operator==(const TrayClickReading&) const = default;
};

// The pointer counts as at the host's point within this many points of it.
inline constexpr double kPointerNearHost = 48;

// `host` as Activate gave it; `pointer` in root pixels where the display can
// say (not on Xwayland, whose pointer is stale over other clients' surfaces).
TrayClickReading readTrayClick(ScreenPoint host, const std::optional<ScreenPoint>& pointer, const X11Geometry& g,
                               const std::vector<ScreenInfo>& screens);

const char* trayClickSourceName(TrayClickReading::From from);

}  // namespace gp
