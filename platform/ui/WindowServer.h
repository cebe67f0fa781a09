#pragma once
// What our windows need of the desktop's window server: the screens and the
// pointer, the list of every application's windows, and a place in that
// list for each of our own windows (its number, layer, bounds, alpha and
// whether it is ordered in). The application object and the presenter talk
// to the desktop only through this, so a test can hand them an in-memory
// server and the Linux build one over the simulated desktop.
//
// Coordinates follow the system interfaces: screens and the pointer in
// screen coordinates (origin at the primary screen's bottom-left, y up);
// window bounds in window-server coordinates (origin at the primary screen's
// top-left, y down). Main thread.
#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Expected.h"
#include "platform/graphics/Geometry.h"
#include "platform/system/Screens.h"
#include "platform/system/WindowList.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/WindowStyle.h"

namespace gp {

// What a window shows on the desktop: an ordinary window, or the button of
// a status item, which a desktop with a tray may show there instead.
enum class ServerWindowRole { Window, StatusItem };

// One of our windows as the window server shows it.
struct ServerWindowState {
  std::string title;
  ScreenRect bounds;  // window-server coordinates
  int layer = 0;
  double alpha = 1;
  bool orderedIn = false;
  // Minimised by the user (not ordered in then): a desktop with a window
  // manager iconifies it, keeping its taskbar entry, instead of hiding it.
  bool minimized = false;
  bool allSpaces = false;
  // What a real desktop needs to choose the window's kind and decorations.
  ServerWindowRole role = ServerWindowRole::Window;
  WindowStyleMask style = windowstyle::kBorderless;
  CollectionBehavior collection = collection::kDefault;
  bool panel = false;
  bool canBecomeKey = false;
  bool ignoresMouse = false;
  bool opaque = true;
  bool shadow = true;  // the desktop may draw one under it
  ScreenSize minSize;  // the smallest size the user may resize it to
  bool operator==(const ServerWindowState&) const = default;
};

enum class ServerOrder { Above, Below };

// The edge or corner of a window a resize pulls.
enum class ResizeEdge { Top, Bottom, Left, Right, TopLeft, TopRight, BottomLeft, BottomRight };

class WindowServer {
 public:
  virtual ~WindowServer() = default;

  // Our own process, as the window list names it.
  virtual pid_t ownPid() const = 0;

  // The primary screen first.
  virtual std::vector<ScreenInfo> screens() const = 0;
  // Areas of a screen that content should avoid (a camera housing), in points.
  virtual EdgeInsets safeAreaInsets(uint32_t /*displayId*/) const { return {}; }
  virtual ScreenPoint pointerLocation() const = 0;
  virtual void movePointer(ScreenPoint p) = 0;

  // Every window of every application, front to back (higher layers first).
  virtual std::vector<WindowInfo> windows() const = 0;

  // Registers one of our windows and gives its number (greater than 0).
  virtual Expected<uint32_t> createWindow(const ServerWindowState& state) = 0;
  virtual void updateWindow(uint32_t number, const ServerWindowState& state) = 0;
  virtual void destroyWindow(uint32_t number) = 0;
  // Something in the window's view tree changed: a desktop that shows our
  // pixels draws the window again. The in-memory servers have nothing to draw.
  virtual void windowNeedsDisplay(uint32_t /*number*/) {}
  // A burst of drawing is over (a ring or a toast went): a desktop that
  // keeps pictures to draw frames quickly lets them go. False when windows
  // still draw: their pictures go, and the heap they leave free with them,
  // once drawing stops.
  virtual bool forgetDrawingCaches() { return true; }
  // The pointer over the window should look like `kind`. Called only when
  // the kind under the pointer changes; servers without a pointer of their
  // own ignore it.
  virtual void setWindowCursor(uint32_t /*number*/, CursorKind /*kind*/) {}
  // The left button went down at `pressedAt` (screen coordinates) on the
  // window's own resize grip: the desktop's window manager resizes it from
  // `edge`, following the pointer from there until the button comes up, as
  // for a frame drawn by the client. The press is the manager's from then
  // on: no drag or release of it reaches the window. False when the desktop
  // has no manager that does this; the window then follows the drag itself.
  virtual bool beginUserResize(uint32_t /*number*/, ResizeEdge /*edge*/, ScreenPoint /*pressedAt*/) {
    return false;
  }
  // Puts `number` directly above or below `relativeTo` within the stacking
  // order; relativeTo 0 means the front or the back of everything.
  virtual void orderWindow(uint32_t number, ServerOrder place, uint32_t relativeTo) = 0;

  // Which application is in front; our activation changes it.
  virtual std::optional<pid_t> frontmostPid() const = 0;
  virtual void activateOwnApplication() = 0;
  // Gives the front back to the application that had it before ours.
  virtual void deactivateOwnApplication() = 0;
  // While we are active, another of our windows became the key window: a
  // desktop with a keyboard focus moves it there.
  virtual void keyWindowDidChange(uint32_t /*number*/) {}
  // The user clicked another application's window: it and its owner come forward.
  virtual void raiseForeignWindow(uint32_t number) = 0;
};

// Conversions between screen coordinates (y up) and window-server
// coordinates (y down), against the height of the primary screen.
inline ScreenRect toServerRect(const Rect& r, double primaryHeight) {
  Rect s = r.standardized();
  return {s.origin.x, primaryHeight - s.maxY(), s.size.width, s.size.height};
}
inline Rect fromServerRect(const ScreenRect& r, double primaryHeight) {
  return Rect::make(r.x, primaryHeight - r.y - r.height, r.width, r.height);
}
inline Rect toRect(const ScreenRect& r) { return Rect::make(r.x, r.y, r.width, r.height); }
inline Point toPoint(ScreenPoint p) { return {p.x, p.y}; }
inline ScreenPoint toScreenPoint(Point p) { return {p.x, p.y}; }

}  // namespace gp
