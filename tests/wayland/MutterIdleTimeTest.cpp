// GNOME's idle time over the session bus, against a stand-in of Mutter's idle
// monitor: a reading carries the last answer forward, which cannot see a key
// pressed since; a fresh reading is the monitor's own next answer.
#include "platform/wayland/idle/MutterIdleTime.h"

#include <gtest/gtest.h>

#include <atomic>

#include "platform/dbus/ExportedObject.h"
#include "tests/wayland/WaylandBusFixture.h"

namespace gp::wayland::test {
namespace {

class MutterIdleTimeTest : public WaylandBusFixture {
 protected:
  void SetUp() override {
    WaylandBusFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    auto server = dbus::SessionBus::connect(loop, address());
    ASSERT_TRUE(server);
    monitorBus = std::move(*server);
    dbus::Interface monitor(MutterIdleTime::kService);
    monitor.method("GetIdletime", "", "t", [this](dbus::MethodCall& call) {
      ++asked;
      call.reply(idleMs.load());
    });
    auto object = dbus::ExportedObject::add(*monitorBus, "/org/gnome/Mutter/IdleMonitor/Core", std::move(monitor));
    ASSERT_TRUE(object);
    exported = std::move(*object);
    monitorBus->requestName(MutterIdleTime::kService);
    ASSERT_TRUE(pumpUntil([&] { return appBus->nameHasOwner(MutterIdleTime::kService); }));
    auto bus = dbus::SessionBus::connect(loop, address());
    ASSERT_TRUE(bus);
    clientBus = std::shared_ptr<dbus::SessionBus>(std::move(*bus));
  }

  std::unique_ptr<dbus::SessionBus> monitorBus;
  std::unique_ptr<dbus::ExportedObject> exported;
  std::shared_ptr<dbus::SessionBus> clientBus;
  std::atomic<std::uint64_t> idleMs{0};
  int asked = 0;
};

TEST_F(MutterIdleTimeTest, AFreshReadingIsTheMonitorsAnswerNotTheCarriedOne) {
  idleMs = 20000;
  std::shared_ptr<MutterIdleTime> idle;
  bool probed = false;
  MutterIdleTime::probe(loop, clientBus, clock.media(), [&](std::shared_ptr<MutterIdleTime> source) {
    idle = std::move(source);
    probed = true;
  });
  ASSERT_TRUE(pumpUntil([&] { return probed; }));
  ASSERT_TRUE(idle) << "the monitor did not answer";
  EXPECT_GE(idle->secondsSinceLastInput(), 20.0);

  // A key is pressed: the carried reading cannot know, the fresh one does.
  idleMs = 500;
  EXPECT_GE(idle->secondsSinceLastInput(), 20.0);
  std::optional<double> fresh;
  bool answered = false;
  const int before = asked;
  idle->readFresh([&](std::optional<double> seconds) {
    fresh = seconds;
    answered = true;
  });
  ASSERT_TRUE(pumpUntil([&] { return answered; }));
  EXPECT_GT(asked, before);
  ASSERT_TRUE(fresh);
  EXPECT_DOUBLE_EQ(*fresh, 0.5);
  EXPECT_LT(idle->secondsSinceLastInput(), 5.0) << "the fresh answer is carried from now on";

  // The monitor gone: no answer, not an old one.
  exported.reset();
  monitorBus.reset();
  answered = false;
  idle->readFresh([&](std::optional<double> seconds) {
    fresh = seconds;
    answered = true;
  });
  ASSERT_TRUE(pumpUntil([&] { return answered; }, 30));
  EXPECT_FALSE(fresh);
}

}  // namespace
}  // namespace gp::wayland::test
