#pragma once
// A real terminal program on the test's display, with a private session bus
// (`bus`, asked through `ask`; `sessionBus()` the program's own connection to it) and a home folder of its own; the program's
// process group (`terminal`) ends with the test, and the folder goes.
#include <stdlib.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "platform/dbus/BlockingBus.h"
#include "platform/dbus/SessionBus.h"
#include "platform/foundation/Files.h"
#include "tests/support/QuietSpawn.h"
#include "tests/x11/DesktopServicesFixture.h"
#include "tests/x11/TestServers.h"

namespace gp::x11test {

class TerminalProgramTest : public DesktopServicesTest {
 protected:
  // Skips the test when `program` is not installed; `name` names it and its
  // home folder.
  void setUpFor(const std::string& program, const std::string& name) {
    if (::access(program.c_str(), X_OK) != 0)
      GTEST_SKIP() << name << " is not installed (scripts/setup installs it)";
    DesktopServicesTest::SetUp();
    if (HasFatalFailure()) return;
    bus = PrivateBus::start();
    ASSERT_TRUE(bus) << "dbus-daemon did not start";
    auto asker = dbus::BlockingBus::connect(bus->address);
    ASSERT_TRUE(asker);
    ask = std::move(*asker);
    std::string pattern = "/tmp/gp-" + name + "-XXXXXX";
    ASSERT_TRUE(::mkdtemp(pattern.data()));
    home = pattern;
  }
  void TearDown() override {
    test::stopGroup(terminal);
    session.reset();
    ask.reset();
    bus.reset();
    DesktopServicesTest::TearDown();
    if (!home.empty()) (void)files::removeTree(home);
  }

  // The program's one session-bus connection, as the terminals' services share it.
  std::shared_ptr<dbus::SessionBus> sessionBus() {
    if (!session) {
      auto connected = dbus::SessionBus::connect(loop, bus->address);
      EXPECT_TRUE(connected) << connected.error().message;
      if (connected) session = std::move(*connected);
    }
    return session;
  }
  std::shared_ptr<dbus::SessionBus> session;

  std::unique_ptr<PrivateBus> bus;
  std::unique_ptr<dbus::BlockingBus> ask;
  std::string home;
  pid_t terminal = 0;
};

}  // namespace gp::x11test
