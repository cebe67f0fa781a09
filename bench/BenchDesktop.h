#pragma once
// Our application on a fresh virtual display, in the bench's own process:
// optionally with a window manager and at a display scale other than 1.
#include <memory>
#include <string>

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/SystemClock.h"
#include "platform/ui/Application.h"
#include "platform/x11/X11Desktop.h"
#include "platform/x11/X11WindowServer.h"
#include "tests/x11/DisplayProbe.h"
#include "tests/x11/TestServers.h"

namespace gp::bench {

struct BenchDesktop {
  struct Options {
    bool connect = true;         // false: the display alone, nothing of ours on it
    bool windowManager = false;  // openbox on the display
    double scale = 1;            // Xft.dpi = 96 × scale
    int screenWidth = 1280, screenHeight = 800;  // root pixels
  };

  explicit BenchDesktop(Options options) {
    display = x11test::VirtualDisplay::start(options.screenWidth, options.screenHeight);
    if (!options.connect || !display) return;
    if (options.windowManager) wm = x11test::WindowManager::start(display->name);
    if (options.scale != 1) {
      x11test::DisplayProbe probe(display->name);
      probe.setRootText("RESOURCE_MANAGER", "Xft.dpi:\t" + std::to_string(int(96 * options.scale)) + "\n");
      probe.sync();
    }
    auto d = X11Desktop::connect(loop, clock.media(), {display->name, "Glimmerpod"});
    if (!d) return;
    desktop = std::move(*d);
    app = std::make_unique<Application>(ApplicationServices{&loop, &clock.media(), &desktop->server()});
    desktop->attach(*app);
  }
  ~BenchDesktop() {
    if (desktop) desktop->detach();  // the desktop lets go of the application before it goes
    app.reset();
    desktop.reset();
  }
  SystemClock clock;
  RunLoop loop{clock.media()};
  std::unique_ptr<x11test::VirtualDisplay> display;
  std::unique_ptr<x11test::WindowManager> wm;
  std::unique_ptr<X11Desktop> desktop;
  std::unique_ptr<Application> app;
};

}  // namespace gp::bench
