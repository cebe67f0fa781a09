#pragma once
// The accessibility interface as the program builds it, over a desktop of
// the test's own: the switch read on the session bus, reads and events on
// the accessibility bus, the display's window list for window numbers, and
// the pane locator over them. Reads run on a thread of their own while the
// test's thread runs the main loop, as the ring queue and the app do.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <future>
#include <memory>
#include <optional>
#include <string>

#include "app/focusring/PaneLocator.h"
#include "platform/atspi/AccessibilityBusStatus.h"
#include "platform/atspi/AtspiAccessibility.h"
#include "platform/dbus/SessionBus.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/SystemClock.h"
#include "platform/graphics/Image.h"
#include "platform/simulated/SimulatedScreens.h"
#include "platform/system/ProcTable.h"
#include "platform/x11/X11SystemServices.h"
#include "tests/atspi/ChromiumDesktop.h"
#include "tests/support/TempDir.h"
#include "tests/x11/DisplayProbe.h"

namespace gp::atspitest {

using x11test::DisplayProbe;

class AtspiFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    if (auto why = ChromiumDesktop::missing(); !why.empty()) GTEST_SKIP() << why;
    ASSERT_TRUE(desktop.start());
  }
  void TearDown() override {
    locator.reset();
    status.reset();
    ax.reset();
    x11.reset();
    session.reset();
    loop.discardPendingWork();
  }

  // Builds the interface and waits for the switch's first answer; the
  // locator reads the editor extension's files in `dataDir` (default: none
  // there) and counts `scale` screen pixels to a point. `identify` names the
  // applications of the desktop's services by their processes.
  void connect(const std::string& dataDir = {}, double scale = 1,
               std::function<std::string(pid_t)> identify = nullptr) {
    auto bus = dbus::SessionBus::connect(loop, desktop.busAddress());
    ASSERT_TRUE(bus.ok()) << bus.error().message;
    session = std::move(*bus);
    X11SystemOptions options;
    options.display = desktop.display();
    options.scale = scale;
    options.identify = std::move(identify);
    auto services = X11SystemServices::connect(loop, processes, options);
    ASSERT_TRUE(services.ok()) << services.error().message;
    x11 = std::move(*services);
    ax = std::make_shared<AtspiAccessibility>(loop, AtspiAccessibility::Options{.scale = scale, .windows = x11->windowList()});
    status = std::make_unique<atspi::AccessibilityBusStatus>(
        *session, atspi::AccessibilityBusStatus::Handlers{
                      .address = [this](const std::string& a) { attached = ax->attach(a).ok(); },
                      .enabled = [this](bool on) { ax->setBusEnabled(on); },
                      .failed = [this](const std::string& why) { problem = why; }});
    status->start();
    ASSERT_TRUE(pumpUntil([this] { return attached && status->enabled().has_value(); }, 10)) << problem;
    locator = std::make_unique<PaneLocator>(
        PaneLocator::Services{*ax, *x11->windowList(), screens, *x11->workspace()},
        dataDir.empty() ? dir.path() : dataDir);
  }

  bool pumpUntil(const std::function<bool()>& done, double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      loop.runFor(0.02);
    }
    return true;
  }

  // Runs `fn` on a thread of its own, the loop running meanwhile.
  template <typename F>
  auto offMain(F fn) {
    auto result = std::async(std::launch::async, std::move(fn));
    while (result.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready) loop.runFor(0.01);
    return result.get();
  }

  // Tries `fn` off the main thread until it answers, for up to `seconds`.
  template <typename F>
  auto pollOffMain(F fn, double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    auto answer = offMain(fn);
    while (!answer && std::chrono::steady_clock::now() < deadline) {
      loop.runFor(0.1);
      answer = offMain(fn);
    }
    return answer;
  }

  // The rectangle of the screen's pixels of exactly `colour`.
  std::optional<ScreenRect> colourOnScreen(Rgba8 colour) {
    DisplayProbe probe(desktop.display());
    auto shot = probe.capture(0, 0, 1280, 800);
    if (!shot) return std::nullopt;
    int minX = shot->width(), minY = shot->height(), maxX = -1, maxY = -1;
    for (int y = 0; y < shot->height(); ++y) {
      for (int x = 0; x < shot->width(); ++x) {
        const Rgba8 p = shot->pixel(x, y);
        if (p.r != colour.r || p.g != colour.g || p.b != colour.b) continue;
        minX = std::min(minX, x);
        minY = std::min(minY, y);
        maxX = std::max(maxX, x);
        maxY = std::max(maxY, y);
      }
    }
    if (maxX < 0) return std::nullopt;
    return ScreenRect{double(minX), double(minY), double(maxX - minX + 1), double(maxY - minY + 1)};
  }

  ChromiumDesktop desktop;
  SystemClock clock;
  RunLoop loop{clock.media()};
  ProcTable processes;
  test::TempDir dir;  // the editor extension's files: none
  SimulatedScreens screens{std::make_shared<SimulatedDesktop>()};
  std::unique_ptr<dbus::SessionBus> session;
  std::unique_ptr<X11SystemServices> x11;
  std::shared_ptr<AtspiAccessibility> ax;
  std::unique_ptr<atspi::AccessibilityBusStatus> status;
  std::unique_ptr<PaneLocator> locator;
  bool attached = false;
  std::string problem;
};

// Within `slack` pixels on every side.
inline bool near(const ScreenRect& a, const ScreenRect& b, double slack = 2) {
  return std::abs(a.x - b.x) <= slack && std::abs(a.y - b.y) <= slack && std::abs(a.maxX() - b.maxX()) <= slack &&
         std::abs(a.maxY() - b.maxY()) <= slack;
}

}  // namespace gp::atspitest
