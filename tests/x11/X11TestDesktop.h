#pragma once
// A fixture for tests on a real X server: Xvfb on a display of its own (and
// openbox when a test asks), the tests' probe connection, and our
// application over the X11 desktop on a real run loop.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/SystemClock.h"
#include "platform/ui/Application.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "platform/x11/X11Desktop.h"
#include "platform/x11/X11WindowServer.h"
#include "tests/x11/DisplayProbe.h"
#include "tests/x11/TestServers.h"

namespace gp::x11test {

class X11Test : public ::testing::Test {
 protected:
  // Starts the display; `resources` go on the root before we connect (Xft.dpi).
  // With a window manager: openbox, or xfwm4 (`xfwm4` true) on a bus of its
  // own that starts its settings service.
  void startDesktop(const std::string& resources = {}, bool windowManager = false, bool xfwm4 = false);
  void TearDown() override;
  // More of Xvfb's options, set before startDesktop (an extension left out).
  std::vector<std::string> displayOptions;

  // Runs the loop until `done` holds; false after `timeout` seconds.
  bool pumpUntil(const std::function<bool()>& done, double timeout = 5);
  // Runs the loop until the display has seen everything we sent and every
  // pending frame is drawn.
  void settle();

  X11WindowServer& server() { return desktop->server(); }
  std::unique_ptr<Window> makeWindow(const Rect& content, WindowStyleMask style);
  // A red dot in `view` (20 points wide at (10, 10) unless placed) whose
  // opacity pulses forever: the window animates while it shows.
  std::shared_ptr<Layer> addPulsingDot(View& view, const Rect& frame = Rect::make(10, 10, 20, 20));
  // The screen point of a window's point given in its own coordinates, in root pixels.
  std::pair<int, int> rootPixel(const Window& w, Point local);

  SystemClock clock;
  RunLoop loop{clock.media()};
  std::unique_ptr<VirtualDisplay> display;
  std::unique_ptr<PrivateBus> managerBus;  // xfwm4's
  std::unique_ptr<WindowManager> manager;
  std::unique_ptr<DisplayProbe> probe;
  std::unique_ptr<X11Desktop> desktop;
  std::unique_ptr<Application> app;
};

// A view that fills itself with one colour and notes what reaches it.
class ProbeView : public View {
 public:
  explicit ProbeView(Color c) {
    setBackgroundColor(DynamicColor::fixed(c));
    setAutoresizingMask(autoresizing::kWidthSizable | autoresizing::kHeightSizable);
  }
  bool acceptsFirstMouse(const Event&) const override { return true; }
  bool acceptsFirstResponder() const override { return true; }
  void mouseDown(const Event&) override { ++downs; }
  void keyDown(const Event& e) override {
    keyCodes.push_back(e.keyCode);
    text += e.characters;
  }
  int downs = 0;
  std::vector<uint16_t> keyCodes;
  std::string text;
};

}  // namespace gp::x11test
