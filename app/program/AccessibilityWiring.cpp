/*
 * Ties the accessibility bus's status to the interface that reads other applications. The status
 * object reports through handlers: an address makes the interface attach, a change of the switch
 * is passed on to it, and a failure is logged. In the other direction, the interface's turnOn
 * calls the status object. Each reaches the other through the owning object, so both must exist
 * before the status is started.
 */
#include "app/program/AccessibilityWiring.h"

#include "app/program/LinuxAppServices.h"
#include "platform/atspi/AccessibilityBusStatus.h"
#include "platform/atspi/AtspiAccessibility.h"
#include "platform/dbus/SessionBus.h"
#include "platform/foundation/SystemLog.h"

namespace gp {

Expected<std::unique_ptr<DesktopAccessibility>> DesktopAccessibility::start(LinuxAppServices& platform,
                                                                            std::shared_ptr<const WindowList> windows,
                                                                            double scale,
                                                                            std::shared_ptr<dbus::SessionBus> shared) {
  auto address = platform.environment().get("DBUS_SESSION_BUS_ADDRESS");
  auto bus = dbus::SessionBus::shareOr(std::move(shared), platform.loop(), address.value_or(""));
  // Returning here leaves the platform's desktop services as they were, since the interface is put
  // there only at the end.
  if (!bus) return bus.error();
  std::unique_ptr<DesktopAccessibility> a(new DesktopAccessibility());
  a->session_ = std::move(*bus);
  // The callbacks keep this plain pointer. It stays valid when the unique_ptr is handed to the
  // caller, because the object itself does not move.
  DesktopAccessibility* self = a.get();
  // turnOn looks up status_ when it is called, not now: status_ is still null here and is set just
  // below.
  a->accessibility_ = std::make_shared<AtspiAccessibility>(
      platform.loop(), AtspiAccessibility::Options{.scale = scale,
                                                   .windows = std::move(windows),
                                                   .turnOn = [self] { self->status_->turnOn(); }});
  SystemLog& log = platform.log();
  a->status_ = std::make_unique<atspi::AccessibilityBusStatus>(
      *a->session_,
      atspi::AccessibilityBusStatus::Handlers{
          .address =
              [self, &log](const std::string& where) {
                // A failed attach is only logged. The interface stays in place, and another
                // reported address would be tried the same way.
                if (auto attached = self->accessibility_->attach(where); !attached)
                  log.log("GP app:", "the accessibility bus cannot be reached: " + attached.error().message);
              },
          .enabled =
              [self, &log](bool on) {
                self->accessibility_->setBusEnabled(on);
                log.log("GP app:", on ? std::string("the desktop's accessibility is on: editors' terminal panes "
                                                    "can be ringed")
                                      : std::string("the desktop's accessibility is off: editors show no "
                                                    "terminal panes, so rings go around their windows "
                                                    "(Settings › System Permissions turns it on)"));
              },
          .failed = [&log](const std::string& why) { log.log("GP app:", why); }});
  a->status_->start();
  platform.desktopServices().accessibility = a->accessibility_;
  return a;
}

// The status's callbacks reach the interface: it goes first.
DesktopAccessibility::~DesktopAccessibility() {
  status_.reset();
  accessibility_.reset();
  // The status was built on this connection, so the handle is let go only after it.
  session_.reset();
}

}  // namespace gp
