/*
 * Binds a seat and one idle protocol, then lets the compositor's events drive the IdleTransitions
 * that readings come from. start() tries ext_idle_notifier_v1 first and falls back to
 * org_kde_kwin_idle. The manager and notification are kept as untyped pointers, so protocol_
 * decides which types the destructor casts them back to.
 */
#include "platform/wayland/idle/NotifiedIdleTime.h"

#include <wayland-client.h>

#include "ext-idle-notify-v1-client-protocol.h"
#include "idle-client-protocol.h"
#include "platform/wayland/WaylandDisplay.h"

namespace gp::wayland {

namespace {
// 1.0 s gives 1000 ms. IdleTransitions subtracts the same constant: an idled event at clock 50
// puts the start of idleness at 49, so readings resume at 1, not 0.
constexpr uint32_t kThresholdMs = static_cast<uint32_t>(NotifiedIdleTime::kThreshold * 1000);
}  // namespace

std::shared_ptr<NotifiedIdleTime> NotifiedIdleTime::start(std::shared_ptr<WaylandDisplay> display,
                                                          const MediaClock& clock) {
  auto* seat = static_cast<wl_seat*>(display->bind(&wl_seat_interface, 1));
  if (!seat) return nullptr;
  std::shared_ptr<NotifiedIdleTime> self;
  if (auto* ext = static_cast<ext_idle_notifier_v1*>(display->bind(&ext_idle_notifier_v1_interface, 1))) {
    self.reset(new NotifiedIdleTime(display, clock, Protocol::ExtIdleNotify));
    auto* notification = ext_idle_notifier_v1_get_idle_notification(ext, kThresholdMs, seat);
    // Static because libwayland keeps the pointer to the listener and does not copy the table.
    static const ext_idle_notification_v1_listener listener = {
        [](void* data, ext_idle_notification_v1* n) { idled(data, n); },
        [](void* data, ext_idle_notification_v1* n) { resumed(data, n); }};
    // The listener gets a bare pointer, which adds no ownership; the destructor ends the
    // notification before the object's memory goes.
    ext_idle_notification_v1_add_listener(notification, &listener, self.get());
    self->manager_ = ext;
    self->notification_ = notification;
  } else if (auto* kde = static_cast<org_kde_kwin_idle*>(display->bind(&org_kde_kwin_idle_interface, 1))) {
    self.reset(new NotifiedIdleTime(display, clock, Protocol::KdeIdle));
    auto* timeout = org_kde_kwin_idle_get_idle_timeout(kde, seat, kThresholdMs);
    static const org_kde_kwin_idle_timeout_listener listener = {
        [](void* data, org_kde_kwin_idle_timeout* t) { idled(data, t); },
        [](void* data, org_kde_kwin_idle_timeout* t) { resumed(data, t); }};
    org_kde_kwin_idle_timeout_add_listener(timeout, &listener, self.get());
    self->manager_ = kde;
    self->notification_ = timeout;
  } else {
    // No object has taken over the seat yet, so it is released here.
    wl_seat_destroy(seat);
    return nullptr;
  }
  self->seat_ = seat;
  display->flush();
  return self;
}

NotifiedIdleTime::~NotifiedIdleTime() {
  if (protocol_ == Protocol::ExtIdleNotify) {
    ext_idle_notification_v1_destroy(static_cast<ext_idle_notification_v1*>(notification_));
    ext_idle_notifier_v1_destroy(static_cast<ext_idle_notifier_v1*>(manager_));
  } else {
    org_kde_kwin_idle_timeout_release(static_cast<org_kde_kwin_idle_timeout*>(notification_));
    org_kde_kwin_idle_destroy(static_cast<org_kde_kwin_idle*>(manager_));
  }
  wl_seat_destroy(seat_);
  // The destroy requests above are only queued until a flush sends them.
  display_->flush();
}

const char* NotifiedIdleTime::protocolName() const {
  return protocol_ == Protocol::ExtIdleNotify ? "ext_idle_notifier_v1" : "org_kde_kwin_idle";
}

}  // namespace gp::wayland
