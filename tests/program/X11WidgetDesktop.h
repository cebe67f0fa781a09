#pragma once
// The app's widgets on a real display: Xvfb with a window manager and a
// session bus of its own (as the program runs), settings in memory and the
// widget kit's context over our application there. `showWindow` orders a
// window in and waits until the manager has mapped, placed and focused it,
// so the pointer's points land on the right views.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/settings/AppSettings.h"
#include "app/widgets/WidgetContext.h"
#include "platform/foundation/MemoryDefaults.h"
#include "platform/foundation/NotificationCenter.h"
#include "tests/support/TempDir.h"
#include "tests/x11/X11TestDesktop.h"

namespace gp::x11test {

class X11WidgetDesktop : public X11Test {
 protected:
  void SetUp() override {
    bus = PrivateBus::start();
    ASSERT_TRUE(bus) << "dbus-daemon did not start (scripts/setup installs it)";
    startDesktop({}, true);
    settings = std::make_unique<AppSettings>(defaults, center, data.file("data"),
                                             [] { return std::vector<std::string>{"en-US"}; });
    scoped = std::make_unique<AppSettings::ScopedShared>(*settings);
    ctx = std::make_unique<WidgetContext>(*settings, wallClock(), *app);
  }
  // The time of day the widgets read; a test that must not see a day turn
  // over mid-way hands them one held still.
  virtual const WallClock& wallClock() const { return clock.wall(); }
  // Subclasses let their windows and views go first.
  void TearDown() override {
    ctx.reset();
    scoped.reset();
    settings.reset();
    X11Test::TearDown();
    bus.reset();
  }

  void showWindow(Window& window) {
    window.makeKeyAndOrderFront();
    app->activate();
    const uint32_t number = window.windowNumber();
    ASSERT_TRUE(pumpUntil([&] { return probe->viewable(number) && window.isKeyWindow(); }));
    // Whenever the manager's frame got there, the window knows where it is.
    ASSERT_TRUE(pumpUntil([&] {
      const auto shown = probe->frame(number);
      const auto ours = server().pixelFrame(number);
      return shown && ours && shown->x == ours->x && shown->y == ours->y;
    }));
  }

  std::unique_ptr<PrivateBus> bus;
  test::TempDir data;
  MemoryDefaults defaults;
  NotificationCenter center{loop};
  std::unique_ptr<AppSettings> settings;
  std::unique_ptr<AppSettings::ScopedShared> scoped;
  std::unique_ptr<WidgetContext> ctx;
};

}  // namespace gp::x11test
