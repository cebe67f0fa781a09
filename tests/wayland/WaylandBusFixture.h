#pragma once
// A private session bus and a real main loop for the desktop backends'
// D-Bus halves, with the app's own connection on it.
#include <systemd/sd-bus.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/dbus/RawBus.h"
#include "platform/dbus/SessionBus.h"
#include "platform/foundation/RecordingSystemLog.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/SystemClock.h"
#include "tests/support/PumpLoop.h"
#include "tests/support/TempDir.h"
#include "tests/x11/TestServers.h"

namespace gp::wayland::test {

class WaylandBusFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    server_ = x11test::PrivateBus::start();
    if (!server_) GTEST_SKIP() << "dbus-daemon is not installed";
    auto bus = dbus::SessionBus::connect(loop, server_->address);
    ASSERT_TRUE(bus) << bus.error().message;
    appBus = std::move(*bus);
  }
  const std::string& address() const { return server_->address; }
  std::string appName() const { return appBus->uniqueName(); }
  // Runs the loop until `done` holds; false after a few seconds without.
  bool pumpUntil(const std::function<bool()>& done, double timeout = 5) {
    return gp::test::pumpLoopUntil(loop, clock, done, timeout, 0.01);
  }
  // Runs the loop a little for what must not happen.
  void settle() { loop.runFor(0.2); }

  SystemClock clock;
  RunLoop loop{clock.media()};
  RecordingSystemLog log;
  gp::test::TempDir dir;
  std::shared_ptr<dbus::SessionBus> appBus;  // the program's one connection

 private:
  std::unique_ptr<x11test::PrivateBus> server_;
};

}  // namespace gp::wayland::test
