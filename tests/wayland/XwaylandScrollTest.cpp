// Smooth scrolling on a display whose pointer has scroll valuators:
// Xwayland in a headless sway, scrolled by a virtual pointer's touchpad-like
// half steps. Half a step scrolls half a notch, and the wheel press the
// server emulates once a whole step has gathered does not scroll again.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/SystemClock.h"
#include "platform/ui/Application.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Window.h"
#include "platform/x11/X11Desktop.h"
#include "platform/x11/X11WindowServer.h"
#include "tests/support/PumpLoop.h"
#include "tests/wayland/HeadlessSway.h"
#include "tests/wayland/VirtualPointer.h"

namespace gp {
namespace {

class XwaylandScrollTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* program : {"sway", "Xwayland", "setpriv"}) {
      if (std::system((std::string("command -v ") + program + " > /dev/null 2>&1").c_str()) != 0)
        GTEST_SKIP() << program << " is not installed";
    }
    std::string why;
    sway = swaytest::HeadlessSway::start(&why);
    ASSERT_TRUE(sway) << why;
    pointer = swaytest::VirtualPointer::connect(sway->waylandSocket(), &why);
    ASSERT_TRUE(pointer) << why;
    // Xwayland lets in its own user's connections only.
    const uid_t self = ::geteuid();
    if (self != sway->uid()) {
      ASSERT_EQ(::seteuid(sway->uid()), 0);
    }
    auto connected = X11Desktop::connect(loop, clock.media(), {sway->x11Display(), "Glimmerpod"});
    if (self != sway->uid()) {
      ASSERT_EQ(::seteuid(self), 0);
    }
    ASSERT_TRUE(connected) << connected.error().message;
    desktop = std::move(*connected);
    app = std::make_unique<Application>(ApplicationServices{&loop, &clock.media(), &desktop->server()});
    desktop->attach(*app);
  }
  void TearDown() override {
    if (desktop) desktop->detach();
    window.reset();
    app.reset();
    desktop.reset();
    pointer.reset();
    sway.reset();
  }
  bool pumpUntil(const std::function<bool()>& done, double timeout = 5) {
    return test::pumpLoopUntil(loop, clock, done, timeout, 0.005);
  }

  SystemClock clock;
  RunLoop loop{clock.media()};
  std::unique_ptr<swaytest::HeadlessSway> sway;
  std::unique_ptr<swaytest::VirtualPointer> pointer;
  std::unique_ptr<X11Desktop> desktop;
  std::unique_ptr<Application> app;
  std::unique_ptr<Window> window;
};

TEST_F(XwaylandScrollTest, HalfStepsScrollHalfNotchesAndTheEmulatedWheelPressScrollsNothing) {
  window = std::make_unique<Window>(*app, Rect::make(100, 100, 400, 400),
                                    windowstyle::kTitled | windowstyle::kClosable);
  auto scroll = std::make_shared<ScrollView>(Rect::make(0, 0, 400, 400));
  auto document = std::make_shared<View>(Rect::make(0, 0, 400, 4000));
  scroll->setDocumentView(document);
  window->setContentView(scroll);
  window->makeKeyAndOrderFront();
  X11WindowServer& server = desktop->server();
  const uint32_t number = window->windowNumber();
  ASSERT_TRUE(pumpUntil([&] { return server.isMapped(number) && server.pixelFrame(number); }));
  loop.runFor(0.3);  // sway places it
  auto frame = server.pixelFrame(number);
  ASSERT_TRUE(frame);
  auto screens = server.screens();
  ASSERT_FALSE(screens.empty());
  const PixelRect root = server.geometry().toPixels(screens.front().frame);
  ASSERT_TRUE(pointer->moveTo(static_cast<uint32_t>(frame->x + frame->width / 2),
                              static_cast<uint32_t>(frame->y + frame->height / 2),
                              static_cast<uint32_t>(root.width), static_cast<uint32_t>(root.height)));
  loop.runFor(0.3);
  const double start = scroll->documentVisibleRect().minY();

  // Up by half a step at a time (a step is 10 units, one valuator
  // increment). The first only sets where counting starts; the second
  // scrolls half a notch and completes the step the server turns into a
  // wheel press of its own, which must not scroll another notch.
  // A touchpad's events come some milliseconds apart; sent back to back,
  // the last one can wait in the compositor for the next input.
  auto halfStepUp = [&] {
    ASSERT_TRUE(pointer->scroll(-5));
    loop.runFor(0.05);
  };
  halfStepUp();
  halfStepUp();
  const double half = ScrollView::kLineScroll / 2;
  EXPECT_TRUE(pumpUntil([&] { return scroll->documentVisibleRect().minY() != start; }));
  loop.runFor(0.3);
  EXPECT_DOUBLE_EQ(scroll->documentVisibleRect().minY() - start, half);
  for (int i = 0; i < 3; ++i) halfStepUp();
  EXPECT_TRUE(pumpUntil([&] { return scroll->documentVisibleRect().minY() - start >= 4 * half - 0.01; }));
  loop.runFor(0.3);
  EXPECT_DOUBLE_EQ(scroll->documentVisibleRect().minY() - start, 4 * half);
}

}  // namespace
}  // namespace gp
