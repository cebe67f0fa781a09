#pragma once
// Idle time from GNOME's compositor over the session bus
// (org.gnome.Mutter.IdleMonitor, GetIdletime). Nothing is polled: a reading
// adds the time since the last answer to it, and asks again, off the calling
// thread, once that answer is older than kRefresh; such a reading misses any
// input since the answer, so what must not act on it asks with readFresh(),
// which hands on the monitor's own next answer. Made on the main thread;
// read from any.
#include <atomic>
#include <functional>
#include <memory>

#include "platform/dbus/SessionBus.h"
#include "platform/foundation/Clock.h"
#include "platform/system/IdleTime.h"

namespace gp {
class MainLoop;
}

namespace gp::wayland {

class MutterIdleTime final : public IdleTime, public std::enable_shared_from_this<MutterIdleTime> {
 public:
  static constexpr double kRefresh = 1.0;
  static constexpr const char* kService = "org.gnome.Mutter.IdleMonitor";

  // Asks once; `done` gets the source when the monitor answered, else null.
  // Main thread.
  static void probe(MainLoop& loop, std::shared_ptr<dbus::SessionBus> bus, const MediaClock& clock,
                    std::function<void(std::shared_ptr<MutterIdleTime>)> done);
  double secondsSinceLastInput() const override;
  void readFresh(std::function<void(std::optional<double>)> done) const override;

 private:
  MutterIdleTime(MainLoop& loop, std::shared_ptr<dbus::SessionBus> bus, const MediaClock& clock)
      : loop_(loop), bus_(std::move(bus)), clock_(clock) {}
  // Sends GetIdletime; `then` gets the answer in seconds on the main loop.
  void ask(std::function<void(std::optional<double>)> then);

  MainLoop& loop_;
  std::shared_ptr<dbus::SessionBus> bus_;
  const MediaClock& clock_;
  std::atomic<double> idleAtAnswer_{0};
  std::atomic<double> answeredAt_{0};
  mutable std::atomic<bool> asking_{false};
};

}  // namespace gp::wayland
