/*
 * Joins two objects: a watcher that follows the accessibility bus's address and switch over the
 * session bus, and a reader for other applications' trees. The watcher's reports flow into the
 * reader through attach() and setBusEnabled(), and the reader's request to turn accessibility on
 * flows back to the watcher. start() creates both and connects them before it starts the watcher,
 * so a report finds both members in place.
 */
#include "app/desktops/display/DisplayAccessibility.h"

#include "app/desktops/IntegrationContext.h"
#include "platform/atspi/AccessibilityBusStatus.h"
#include "platform/atspi/AtspiAccessibility.h"

namespace gp {

Expected<std::unique_ptr<DisplayAccessibility>> DisplayAccessibility::start(IntegrationContext& context,
                                                                            std::shared_ptr<const WindowList> windows,
                                                                            double scale) {
  const std::shared_ptr<dbus::SessionBus>& bus = context.bus.get();
  if (!bus) return makeError(context.bus.why());
  std::unique_ptr<DisplayAccessibility> a(new DisplayAccessibility());
  // The interface is shared (the focus ring keeps it) and may outlive this
  // object, so what it and the status call back reaches this one weakly.
  const WeakPtrFactory<DisplayAccessibility>& weak = a->weak_;
  // status_ is still null at this point; turnOn reads it only when called, so nothing may call it
  // before the status is made below.
  a->accessibility_ = std::make_shared<AtspiAccessibility>(
      context.loop, AtspiAccessibility::Options{.scale = scale,
                                                .windows = std::move(windows),
                                                .turnOn = weak.bind([](DisplayAccessibility& self) {
                                                  self.status_->turnOn();
                                                })});
  // The handlers keep this reference, so the log must outlive the status object.
  SystemLog& log = context.log;
  a->status_ = std::make_unique<atspi::AccessibilityBusStatus>(
      *bus, atspi::AccessibilityBusStatus::Handlers{
                .address = weak.bind([&log](DisplayAccessibility& self, const std::string& where) {
                  // A failed attach is logged and nothing is torn down, so a later address report
                  // attaches anew.
                  if (auto attached = self.accessibility_->attach(where); !attached)
                    log.log("GP app:", "the accessibility bus cannot be reached: " + attached.error().message);
                }),
                .enabled = weak.bind([&log](DisplayAccessibility& self, bool on) {
                  self.accessibility_->setBusEnabled(on);
                  log.log("GP app:",
                          on ? std::string("the desktop's accessibility is on: editors' terminal panes "
                                           "can be ringed")
                             : std::string("the desktop's accessibility is off: editors show no "
                                           "terminal panes, so rings go around their windows "
                                           "(Settings › System Permissions turns it on)"));
                }),
                .failed = [&log](const std::string& why) { log.log("GP app:", why); }});
  a->status_->start();
  return a;
}

std::shared_ptr<Accessibility> DisplayAccessibility::accessibility() const { return accessibility_; }

// Defined here because the header only forward-declares the status class, and its unique_ptr needs
// the complete type to delete it.
DisplayAccessibility::~DisplayAccessibility() = default;

}  // namespace gp
