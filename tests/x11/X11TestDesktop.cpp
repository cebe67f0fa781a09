/*
 * Brings up and takes down the desktop that the X11 tests run on, and gives them ways to wait for
 * it. startDesktop builds in order of dependence: display, probe, optional window manager, then
 * the connection and the application on top. TearDown undoes this from the top down. The waiting
 * helpers turn the same loop the application runs on, so events are handled only while a test
 * pumps.
 */
#include "tests/x11/X11TestDesktop.h"

#include "platform/graphics/BasicAnimation.h"

#include <algorithm>
#include <cmath>

#include "platform/x11/X11Geometry.h"
#include "tests/support/PumpLoop.h"

namespace gp::x11test {

// A failed ASSERT returns from this function only, so the calling test goes on unless it checks
// for fatal failures, and the later members stay null.
void X11Test::startDesktop(const std::string& resources, bool windowManager, bool xfwm4) {
  display = VirtualDisplay::start(1280, 800, displayOptions);
  ASSERT_TRUE(display) << "Xvfb did not start (scripts/setup installs it)";
  probe = std::make_unique<DisplayProbe>(display->name);
  ASSERT_TRUE(probe->ok());
  if (!resources.empty()) probe->setRootText("RESOURCE_MANAGER", resources);
  if (windowManager) {
    if (xfwm4) {
      managerBus = PrivateBus::start(PrivateBus::Services::Installed);
      ASSERT_TRUE(managerBus) << "dbus-daemon did not start (scripts/setup installs it)";
      manager = WindowManager::startXfwm4(display->name, managerBus->address);
      ASSERT_TRUE(manager) << "xfwm4 did not start (scripts/setup installs it)";
    } else {
      manager = WindowManager::start(display->name);
      ASSERT_TRUE(manager) << "openbox did not start (scripts/setup installs it)";
    }
    // The manager is ready once it manages a window of the probe's.
    xcb_window_t canary = xcb_generate_id(probe->c());
    // With no override-redirect set, mapping this window goes through the manager, which then
    // lists it.
    xcb_create_window(probe->c(), XCB_COPY_FROM_PARENT, canary, probe->root(), 0, 0, 10, 10, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
    xcb_map_window(probe->c(), canary);
    probe->sync();
    auto managed = [&] {
      auto list = probe->cardinals(probe->root(), "_NET_CLIENT_LIST");
      return std::find(list.begin(), list.end(), canary) != list.end();
    };
    // Up to 1000 turns of 0.01 s, so about ten seconds before giving up.
    for (int i = 0; i < 1000 && !managed(); ++i) loop.runFor(0.01);
    ASSERT_TRUE(managed()) << "the window manager manages no window";
    xcb_destroy_window(probe->c(), canary);
    probe->sync();
  }
  auto connected = X11Desktop::connect(loop, clock.media(), {display->name, "Glimmerpod"});
  ASSERT_TRUE(connected) << connected.error().message;
  desktop = std::move(*connected);
  app = std::make_unique<Application>(ApplicationServices{&loop, &clock.media(), &desktop->server()});
  desktop->attach(*app);
}

void X11Test::TearDown() {
  // What the loop still holds (a closed panel let go on its next turn)
  // goes while the application it belongs to stands.
  loop.discardPendingWork();
  // The desktop lets go of the application before the application goes.
  if (desktop) desktop->detach();
  // The application holds a plain pointer to the desktop's server, so it goes first; the display
  // goes last, after its clients.
  app.reset();
  desktop.reset();
  probe.reset();
  manager.reset();
  managerBus.reset();
  display.reset();
}

bool X11Test::pumpUntil(const std::function<bool()>& done, double timeout) {
  return test::pumpLoopUntil(loop, clock, done, timeout, 0.005);
}

void X11Test::settle() {
  // Handling events can leave frames to draw, and drawing sends requests that bring further
  // events, hence several rounds.
  for (int i = 0; i < 3; ++i) {
    loop.runFor(0.02);
    server().drawPendingNow();
    probe->sync();
  }
  loop.runFor(0.02);
}

std::unique_ptr<Window> X11Test::makeWindow(const Rect& content, WindowStyleMask style) {
  return std::make_unique<Window>(*app, content, style);
}

std::shared_ptr<Layer> X11Test::addPulsingDot(View& view, const Rect& frame) {
  auto dot = Layer::create();
  dot->setFrame(frame);
  dot->backgroundColor = Color::rgb(1, 0, 0);
  auto pulse = BasicAnimation::fromTo("opacity", 0.2, 1.0, 0.3);
  pulse.autoreverses = true;
  pulse.repeatCount = kRepeatForever;
  dot->addAnimation(pulse, "pulse", clock.media().now());
  view.layer()->addSublayer(dot);
  return dot;
}

std::pair<int, int> X11Test::rootPixel(const Window& w, Point local) {
  Point s = w.convertPointToScreen(local);
  ScreenPoint px = server().geometry().screenToPixels({s.x, s.y});
  // Floor, not a bare cast, keeps points left of or above the root in their own pixel: -0.5 gives
  // -1, where a cast gives 0.
  return {static_cast<int>(std::floor(px.x)), static_cast<int>(std::floor(px.y))};
}

}  // namespace gp::x11test
