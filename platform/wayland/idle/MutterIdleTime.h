#pragma once
// Idle time from GNOME's compositor over the session bus
// (org.gnome.Mutter.IdleMonitor). Nothing is polled: the monitor answers
// GetIdletime once, and a watch of ours (AddUserActiveWatch) tells us of the
// next input (WatchFired); the watch fires once, so each firing sets the
// reading to 0 and arms the next. While a watch is armed, the last answer
// carried forward by the clock is the truth. Where no watch can be armed, a
// reading carries the last answer forward and asks again, off the calling
// thread, once it is older than kRefresh: such a reading misses any input
// since, so what must not act on it asks with readFresh(), which hands on
// the monitor's own next answer. Made on the main thread; read from any.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/dbus/SessionBus.h"
#include "platform/foundation/Clock.h"
#include "platform/system/IdleTime.h"
#include "platform/wayland/idle/MutterIdleMonitor.h"

namespace gp {
class MainLoop;
}

namespace gp::wayland {

class MutterIdleTime final : public IdleTime, public std::enable_shared_from_this<MutterIdleTime> {
 public:
  static constexpr double kRefresh = 1.0;

  // Asks once and arms the watch; `done` gets the source when the monitor
  // answered, else null. Main thread.
  static void probe(MainLoop& loop, std::shared_ptr<dbus::SessionBus> bus, const MediaClock& clock,
                    std::function<void(std::shared_ptr<MutterIdleTime>)> done);
  double secondsSinceLastInput() const override;
  void readFresh(std::function<void(std::optional<double>)> done) const override;
  // Whether a watch for the next input is armed now (readings follow input).
  bool watching() const { return watchId_.load() != 0; }

 private:
  MutterIdleTime(MainLoop& loop, std::shared_ptr<dbus::SessionBus> bus, const MediaClock& clock)
      : loop_(loop), bus_(std::move(bus)), idleMonitor_(*bus_), clock_(clock) {}
  // Sends GetIdletime; `then` gets the answer in seconds on the main loop.
  void ask(std::function<void(std::optional<double>)> then);
  // Main thread: hears WatchFired, then asks for a watch.
  void listen();
  void armWatch();
  void fired(dbus::Message& signal);
  void noteAnswer(double idleSeconds);

  MainLoop& loop_;
  std::shared_ptr<dbus::SessionBus> bus_;
  MutterIdleMonitor idleMonitor_;
  const MediaClock& clock_;
  std::atomic<double> idleAtAnswer_{0};
  std::atomic<double> answeredAt_{0};
  mutable std::atomic<bool> asking_{false};
  // Main thread only, but for watchId_, which readers look at.
  std::atomic<std::uint32_t> watchId_{0};
  bool arming_ = false;
  std::string monitor_;  // the unique name that answered the watch: the one sender we believe
  dbus::Slot fires_;
};

}  // namespace gp::wayland
