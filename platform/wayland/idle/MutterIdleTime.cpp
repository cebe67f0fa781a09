#include "platform/wayland/idle/MutterIdleTime.h"

#include "platform/foundation/MainLoop.h"

namespace gp::wayland {

namespace {
constexpr const char* kPath = "/org/gnome/Mutter/IdleMonitor/Core";

}  // namespace

void MutterIdleTime::probe(MainLoop& loop, std::shared_ptr<dbus::SessionBus> bus, const MediaClock& clock,
                           std::function<void(std::shared_ptr<MutterIdleTime>)> done) {
  std::shared_ptr<MutterIdleTime> self(new MutterIdleTime(loop, std::move(bus), clock));
  self->ask([self, done = std::move(done)](std::optional<double> seconds) { done(seconds ? self : nullptr); });
}

double MutterIdleTime::secondsSinceLastInput() const {
  const double now = clock_.now();
  const double answeredAt = answeredAt_.load();
  if (now - answeredAt >= kRefresh && !asking_.exchange(true)) {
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
    self->idleAtAnswer_ = seconds;
    self->answeredAt_ = self->clock_.now();
    then(seconds);
  };
  dbus::Message call = bus_->newCall(kService, kPath, kService, "GetIdletime");
  if (!bus_->call<std::uint64_t>(call, answered))
    loop_.async([answered] { answered(makeError("cannot ask the idle monitor")); });
}

}  // namespace gp::wayland
