#pragma once
// What the window list makes of the X windows it read: each window's
// layer, frame and whether it shows, from the EWMH properties a client and
// its window manager publish. Pure, so the rules are tested without a
// display.
//
// Layers: our own windows publish theirs (_GLIMMERPOD_WINDOW_LEVEL); for
// other clients the desktop lies below everything, "below" windows below
// ordinary ones (0), "above" windows float (3), docks and panels sit at the
// status-bar level (25), and notifications and the menus and tips that
// bypass the manager (override-redirect) at the menu level (101).
#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/system/WindowList.h"
#include "platform/x11/X11Geometry.h"

namespace gp {

enum class X11WindowKind { Normal, Desktop, Dock, Notification, Menu };

inline constexpr uint32_t kAllDesktops = 0xFFFFFFFF;
inline constexpr int kDesktopLayer = -1000;

struct X11WindowRecord {
  uint32_t id = 0;
  pid_t pid = 0;  // _NET_WM_PID; 0 when the client says none
  std::string ownerName;
  std::string title;
  std::optional<uint32_t> desktop;  // _NET_WM_DESKTOP; kAllDesktops for sticky
  bool hidden = false;              // _NET_WM_STATE_HIDDEN (minimised)
  bool fullscreen = false;
  bool above = false;
  bool below = false;
  X11WindowKind kind = X11WindowKind::Normal;
  bool overrideRedirect = false;
  bool viewable = true;           // mapped, as far as the server says
  std::optional<int> ownLevel;    // one of ours: the level it published
  PixelRect client;               // root pixels
  uint32_t frameLeft = 0, frameRight = 0, frameTop = 0, frameBottom = 0;  // _NET_FRAME_EXTENTS
  double alpha = 1;
};

int layerFor(const X11WindowRecord& r);
// The client area grown by the manager's frame, in root pixels.
PixelRect frameOf(const X11WindowRecord& r);
bool isOnScreen(const X11WindowRecord& r, std::optional<uint32_t> currentDesktop);
// The list as the window-list service gives it: records front to back in,
// higher layers first out (the order kept within a layer), filtered by the
// option, bounds in points.
std::vector<WindowInfo> windowInfosFrom(const std::vector<X11WindowRecord>& frontToBack,
                                        std::optional<uint32_t> currentDesktop, WindowList::Option option,
                                        const X11Geometry& geometry);

}  // namespace gp
