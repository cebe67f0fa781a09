#include "platform/wayland/idle/MutterIdleTime.h"

#include "platform/foundation/MainLoop.h"

namespace gp::wayland {

namespace {
constexpr const char* kPath = "/org/gnome/Mutter/IdleMonitor/Core";

}  // namespace

void MutterIdleTime::probe(MainLoop& loop, std::shared_ptr<dbus::SessionBus> bus, const MediaClock& clock,
                           std::function<void(std::shared_ptr<MutterIdleTime>)> done) {
  std::shared_ptr<MutterIdleTime> self(new MutterIdleTime(loop, std::move(bus), clock));
  self->ask([self, done = std::move(done)](bool ok) { done(ok ? self : nullptr); });
}

double MutterIdleTime::secondsSinceLastInput() const {
  const double now = clock_.now();
  const double answeredAt = answeredAt_.load();
  if (now - answeredAt >= kRefresh && !asking_.exchange(true)) {
    std::weak_ptr<const MutterIdleTime> weak = weak_from_this();
    loop_.async([weak] {
      if (auto self = std::const_pointer_cast<MutterIdleTime>(weak.lock())) self->ask([](bool) {});
    });
  }
  return idleAtAnswer_.load() + (now - answeredAt);
}

void MutterIdleTime::ask(std::function<void(bool)> then) {
  asking_ = true;
  auto* pending = new std::function<void(sd_bus_message*)>(
      [weak = weak_from_this(), then = std::move(then)](sd_bus_message* reply) {
        auto self = weak.lock();
        if (!self) return;
        self->asking_ = false;
        uint64_t ms = 0;
        if (!reply || sd_bus_message_is_method_error(reply, nullptr) || sd_bus_message_read(reply, "t", &ms) < 0) {
          then(false);
          return;
        }
        self->idleAtAnswer_ = static_cast<double>(ms) / 1000.0;
        self->answeredAt_ = self->clock_.now();
        then(true);
      });
  using Handler = std::function<void(sd_bus_message*)>;
  auto onReply = [](sd_bus_message* reply, void* data, sd_bus_error*) -> int {
    (*static_cast<Handler*>(data))(reply);
    return 1;
  };
  sd_bus_slot* slot = nullptr;
  if (sd_bus_call_method_async(bus_->bus(), &slot, kService, kPath, kService, "GetIdletime", onReply, pending, "") < 0) {
    loop_.async([pending] {
      (*pending)(nullptr);
      delete pending;
    });
    return;
  }
  // Floating: the bus keeps the slot until the reply (or its time-out) came,
  // and frees the handler with it, also when the bus goes first.
  sd_bus_slot_set_destroy_callback(slot, [](void* data) { delete static_cast<Handler*>(data); });
  sd_bus_slot_set_floating(slot, 1);
  sd_bus_slot_unref(slot);
  bus_->kick();
}

}  // namespace gp::wayland
