#include "platform/wayland/idle/MutterIdleTime.h"

#include "platform/foundation/MainLoop.h"

namespace gp::wayland {

void MutterIdleTime::probe(MainLoop& loop, std::shared_ptr<dbus::SessionBus> bus, const MediaClock& clock,
                           std::function<void(std::shared_ptr<MutterIdleTime>)> done) {
  std::shared_ptr<MutterIdleTime> self(new MutterIdleTime(loop, std::move(bus), clock));
  self->ask([self, done = std::move(done)](std::optional<double> seconds) {
    if (seconds) self->listen();
    done(seconds ? self : nullptr);
  });
}

double MutterIdleTime::secondsSinceLastInput() const {
  const double now = clock_.now();
  const double answeredAt = answeredAt_.load();
  // An armed watch hears any input: until it fires, the answer carried
  // forward is exact. Without one, a stale answer is asked again.
  if (!watching() && now - answeredAt >= kRefresh && !asking_.exchange(true)) {
    std::weak_ptr<const MutterIdleTime> weak = weak_from_this();
    loop_.async([weak] {
      if (auto self = std::const_pointer_cast<MutterIdleTime>(weak.lock())) self->ask([](std::optional<double>) {});
    });
  }
  return idleAtAnswer_.load() + (now - answeredAt);
}

void MutterIdleTime::readFresh(std::function<void(std::optional<double>)> done) const {
  // Asked on the main thread: the answer comes back there.
  std::const_pointer_cast<MutterIdleTime>(shared_from_this())->ask(std::move(done));
}

void MutterIdleTime::noteAnswer(double idleSeconds) {
  idleAtAnswer_ = idleSeconds;
  answeredAt_ = clock_.now();
}

void MutterIdleTime::ask(std::function<void(std::optional<double>)> then) {
  asking_ = true;
  // Held weakly: the source may go before the monitor answers.
  auto answered = [weak = weak_from_this(), then](Expected<std::uint64_t> ms) {
    auto self = weak.lock();
    if (!self) {
      then(std::nullopt);
      return;
    }
    self->asking_ = false;
    if (!ms) {
      then(std::nullopt);
      return;
    }
    const double seconds = static_cast<double>(*ms) / 1000.0;
    self->noteAnswer(seconds);
    then(seconds);
  };
  if (!idleMonitor_.idletime(answered))
    loop_.async([answered] { answered(makeError("cannot ask the idle monitor")); });
}

void MutterIdleTime::listen() {
  // fired() believes only the name that answered our watch, and only for
  // our watch's number.
  auto slot = idleMonitor_.onWatchFired([weak = weak_from_this()](dbus::Message& signal) {
    if (auto self = weak.lock()) self->fired(signal);
  });
  if (!slot) return;  // readings then ask again as they age
  fires_ = std::move(*slot);
  armWatch();
}

void MutterIdleTime::armWatch() {
  if (arming_) return;
  arming_ = true;
  auto armed = [weak = weak_from_this()](dbus::Message& reply) {
    auto self = weak.lock();
    if (!self) return;
    self->arming_ = false;
    auto id = dbus::replyValue<std::uint32_t>(reply);
    if (!id || *id == 0) return;  // no watch: readings ask again as they age
    self->monitor_ = reply.sender();
    self->watchId_ = *id;
    // Input between the last answer and the watch was not heard: one more
    // answer covers it.
    self->ask([](std::optional<double>) {});
  };
  if (!idleMonitor_.addUserActiveWatch(armed)) arming_ = false;
}

void MutterIdleTime::fired(dbus::Message& signal) {
  std::uint32_t id = 0;
  if (!signal.read(id) || id == 0 || id != watchId_.load() || signal.sender() != monitor_) return;
  // The user is back now. The watch fired once and is gone: arm the next.
  noteAnswer(0);
  watchId_ = 0;
  armWatch();
}

}  // namespace gp::wayland
