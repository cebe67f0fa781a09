// GNOME's idle time over the session bus, against a stand-in of Mutter's idle
// monitor on a private bus: readings follow input through the monitor's
// one-shot user-active watch, armed again after each firing, and believe a
// firing only from the monitor, for their own watch; where the monitor
// offers no watch, a reading carries the last answer forward (it cannot see
// a key pressed since) and a fresh reading is the monitor's own next answer.
#include "platform/wayland/idle/MutterIdleTime.h"

#include <gtest/gtest.h>
#include <systemd/sd-bus.h>

#include <atomic>

#include "platform/dbus/ExportedObject.h"
#include "tests/wayland/DesktopStandIns.h"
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
    dbus::Interface monitor(MutterIdleMonitor::kService);
    monitor.method("GetIdletime", "", "t", [this](dbus::MethodCall& call) {
      ++asked;
      call.reply(idleMs.load());
    });
    // As Mutter: a watch per call, owned by the caller, fired once.
    monitor.method("AddUserActiveWatch", "", "u", [this](dbus::MethodCall& call) {
      if (!offersWatch) return call.fail("org.freedesktop.DBus.Error.UnknownMethod", "no such method");
      watchOwner = call.sender();
      watchId = ++lastWatchId;
      call.reply(watchId);
    });
    auto object = dbus::ExportedObject::add(*monitorBus, MutterIdleMonitor::kPath, std::move(monitor));
    ASSERT_TRUE(object);
    exported = std::move(*object);
    monitorBus->requestName(MutterIdleMonitor::kService);
    ASSERT_TRUE(pumpUntil([&] { return appBus->nameHasOwner(MutterIdleMonitor::kService); }));
    auto bus = dbus::SessionBus::connect(loop, address());
    ASSERT_TRUE(bus);
    clientBus = std::shared_ptr<dbus::SessionBus>(std::move(*bus));
  }

  std::shared_ptr<MutterIdleTime> start() {
    std::shared_ptr<MutterIdleTime> idle;
    bool probed = false;
    MutterIdleTime::probe(loop, clientBus, clock.media(), [&](std::shared_ptr<MutterIdleTime> source) {
      idle = std::move(source);
      probed = true;
    });
    EXPECT_TRUE(pumpUntil([&] { return probed; }));
    EXPECT_TRUE(idle) << "the monitor did not answer";
    return idle;
  }

  // WatchFired(id) sent to the watch's owner alone, as Mutter sends it, from
  // `from`'s connection.
  static void fire(sd_bus* from, const std::string& to, std::uint32_t id) {
    sd_bus_message* m = nullptr;
    ASSERT_GE(sd_bus_message_new_signal(from, &m, MutterIdleMonitor::kPath, MutterIdleMonitor::kService, "WatchFired"), 0);
    ASSERT_GE(sd_bus_message_set_destination(m, to.c_str()), 0);
    ASSERT_GE(sd_bus_message_append(m, "u", id), 0);
    ASSERT_GE(sd_bus_send(from, m, nullptr), 0);
    sd_bus_message_unref(m);
  }
  // A key pressed at the desktop: the idle time starts again and the watch
  // fires, once.
  void press() {
    idleMs = 0;
    if (watchId == 0) return;
    fire(dbus::rawBus(*monitorBus), watchOwner, watchId);
    watchId = 0;
    monitorBus->kick();
  }

  std::unique_ptr<dbus::SessionBus> monitorBus;
  std::unique_ptr<dbus::ExportedObject> exported;
  std::shared_ptr<dbus::SessionBus> clientBus;
  std::atomic<std::uint64_t> idleMs{0};
  int asked = 0;
  bool offersWatch = true;
  std::string watchOwner;
  std::uint32_t watchId = 0, lastWatchId = 0;
};

// Readings are taken only where the test says: a reading may itself ask the
// monitor, which would hide what the reading got wrong.
TEST_F(MutterIdleTimeTest, ReadingsFollowEachKeyThroughTheWatchAndBelieveOnlyTheMonitor) {
  idleMs = 20000;
  auto idle = start();
  ASSERT_TRUE(idle);
  loop.runFor(0.3);
  EXPECT_GE(idle->secondsSinceLastInput(), 20.0);

  // Two keys, one after the other: each is heard, the second through the
  // watch armed again after the first fired.
  for (int key = 1; key <= 2; ++key) {
    SCOPED_TRACE("key " + std::to_string(key));
    loop.runFor(0.6);
    const int asksBefore = asked;
    press();
    loop.runFor(0.2);
    const double reading = idle->secondsSinceLastInput();
    EXPECT_LT(reading, 0.5) << "the reading missed the key";
    ASSERT_TRUE(pumpUntil([&] { return watchId != 0 && idle->watching(); })) << "no watch is armed";
    EXPECT_EQ(watchOwner, clientBus->uniqueName());
    EXPECT_EQ(lastWatchId, static_cast<std::uint32_t>(key + 1)) << "one watch at a time, armed again at each firing";
    EXPECT_TRUE(pumpUntil([&] { return asked > asksBefore; })) << "input while the watch was away is asked for";
  }

  // A second later the reading has grown with the clock, without asking.
  loop.runFor(1.0);
  const int asksBefore = asked;
  const double quiet = idle->secondsSinceLastInput();
  EXPECT_GE(quiet, 1.0);
  EXPECT_LT(quiet, 2.0);
  loop.runFor(0.2);
  EXPECT_EQ(asked, asksBefore) << "an armed watch needs no asking";

  // A firing from anyone but the monitor, or for a watch not ours, is not
  // believed.
  BusPeer stranger(loop, address());
  ASSERT_TRUE(stranger.ok());
  fire(stranger.bus(), clientBus->uniqueName(), watchId);
  stranger.kick();
  fire(dbus::rawBus(*monitorBus), clientBus->uniqueName(), watchId + 7);
  monitorBus->kick();
  loop.runFor(0.2);
  EXPECT_GE(idle->secondsSinceLastInput(), 1.0);
  EXPECT_TRUE(idle->watching());
}

TEST_F(MutterIdleTimeTest, WithoutAWatchAFreshReadingIsTheMonitorsAnswerNotTheCarriedOne) {
  offersWatch = false;
  idleMs = 20000;
  auto idle = start();
  ASSERT_TRUE(idle);
  settle();
  EXPECT_FALSE(idle->watching());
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
