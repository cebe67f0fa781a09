#pragma once
// The headless face of the interface. It draws any of our windows, or a
// whole screen with every application's windows in their stacking order, at
// any media time; and it takes input at screen points as the window server
// would deliver it: the frontmost window under the pointer that takes the
// mouse gets the press (hit testing, tracking areas and local monitors follow
// inside the window), presses elsewhere reach the global monitors, keys go
// to the key window, and a drag under way follows the pointer until the
// release drops it. Menus on screen take the next press. Main thread only.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/foundation/Expected.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/Renderer.h"
#include "platform/ui/Event.h"

namespace gp {

class Application;
class View;
class Window;

enum class MouseButton { Left, Right, Other };

class Presenter {
 public:
  explicit Presenter(Application& app);

  // ---- Pictures (PresenterRender.cpp) ----
  // One window as it looks at media time t (now when unset), at its
  // screen's scale unless one is given; the window's alpha is not applied.
  Image renderWindow(Window& window, std::optional<double> t = {}, std::optional<double> scale = {});
  // A whole screen (0: the primary one): the desktop, the menu bar band and
  // every window on it back to front, ours drawn and faded by their alpha,
  // other applications' as plain framed rectangles with their titles.
  Image renderScreen(uint32_t displayId = 0, std::optional<double> t = {}, std::optional<double> scale = {});
  Expected<void> writeWindowPng(Window& window, const std::string& path, std::optional<double> t = {});
  Expected<void> writeScreenPng(const std::string& path, uint32_t displayId = 0, std::optional<double> t = {});

  // ---- Input at screen points (PresenterInput.cpp) ----
  void moveMouse(Point screen, Modifiers modifiers = 0);
  // The display says the pointer crossed out of one of our windows (to
  // another application's window above it, say): its hovers end there.
  void pointerLeft(uint32_t windowNumber);
  void mouseDown(Point screen, MouseButton button = MouseButton::Left, int clickCount = 1, Modifiers modifiers = 0);
  void mouseDragged(Point screen, Modifiers modifiers = 0);
  void mouseUp(Point screen, MouseButton button = MouseButton::Left, int clickCount = 1, Modifiers modifiers = 0);
  void click(Point screen, MouseButton button = MouseButton::Left, int clickCount = 1, Modifiers modifiers = 0);
  // Press at `from`, move in `steps` even steps to `to`, release there.
  void drag(Point from, Point to, int steps = 4, Modifiers modifiers = 0);
  void scroll(Point screen, double dx, double dy, bool precise = true);
  void keyDown(uint16_t keyCode, std::string characters, Modifiers modifiers = 0);
  void keyUp(uint16_t keyCode, std::string characters, Modifiers modifiers = 0);
  void pressKey(uint16_t keyCode, std::string characters, Modifiers modifiers = 0);

  // Where a press at a screen point would go.
  Window* windowAt(Point screen) const;
  View* viewAt(Point screen) const;

 private:
  Event makeMouse(EventType type, Point location, int clickCount, Modifiers modifiers) const;
  void deliver(Window& window, EventType type, Point screen, int clickCount, Modifiers modifiers);
  void toOthers(EventType type, Point screen, Modifiers modifiers);
  void deliverKey(EventType type, uint16_t keyCode, std::string characters, Modifiers modifiers);

  Application& app_;
  Renderer renderer_;
  uint32_t pressedWindow_ = 0;  // the window that took the press, by number
  bool pressSwallowed_ = false;
  bool dragTookPress_ = false;  // a drag session began during the press
  bool pressed_ = false;
  MouseButton pressedButton_ = MouseButton::Left;
  uint32_t pointerWindow_ = 0;  // the window last under the pointer
};

}  // namespace gp
