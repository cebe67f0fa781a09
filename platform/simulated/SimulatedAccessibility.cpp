/*
 * Answers accessibility calls from a simulated desktop. Apart from observe, the methods hand their
 * arguments straight to the matching call on SimulatedDesktop and return its answer, errors
 * included, so the rules for trees, permissions and time-outs belong there. observe adds logic of
 * its own: it checks the request, then has relayToMainLoop pass on those desktop events that fit
 * the element and the notification.
 */
#include "platform/simulated/SimulatedAccessibility.h"

#include "platform/simulated/MainLoopRelay.h"
#include "platform/simulated/SimulatedElement.h"

namespace gp {

SimulatedAccessibility::SimulatedAccessibility(std::shared_ptr<SimulatedDesktop> desktop,
                                               MainLoop& loop)
    : desktop_(std::move(desktop)), loop_(loop) {}

bool SimulatedAccessibility::isTrusted(bool prompt) { return desktop_->axIsTrusted(prompt); }

AXElement SimulatedAccessibility::applicationElement(pid_t pid) const {
  return desktop_->applicationElement(pid);
}

Expected<AXValue> SimulatedAccessibility::attribute(const AXElement& element,
                                                    const std::string& name) const {
  return desktop_->axAttribute(element, name);
}

Expected<std::vector<std::string>> SimulatedAccessibility::attributeNames(
    const AXElement& element) const {
  return desktop_->axAttributeNames(element);
}

Expected<bool> SimulatedAccessibility::isAttributeSettable(const AXElement& element,
                                                           const std::string& name) const {
  return desktop_->axIsSettable(element, name);
}

Expected<void> SimulatedAccessibility::setAttribute(const AXElement& element,
                                                    const std::string& name, const AXValue& value) {
  return desktop_->axSetAttribute(element, name, value);
}

Expected<std::vector<std::string>> SimulatedAccessibility::actionNames(
    const AXElement& element) const {
  return desktop_->axActionNames(element);
}

Expected<void> SimulatedAccessibility::performAction(const AXElement& element,
                                                     const std::string& action) {
  return desktop_->axPerformAction(element, action);
}

Expected<std::uint32_t> SimulatedAccessibility::windowNumber(const AXElement& element) const {
  return desktop_->axWindowNumber(element);
}

Expected<void> SimulatedAccessibility::setMessagingTimeout(const AXElement& element,
                                                           double seconds) {
  return desktop_->axSetMessagingTimeout(element, seconds);
}

Expected<Subscription> SimulatedAccessibility::observe(const AXElement& element,
                                                       const std::string& notification,
                                                       Observer fn) {
  if (notification.empty())
    return axError(AXError::NotificationUnsupported, "no notification named");
  // Asked before subscribing, so that the caller gets the error at once instead of a subscription
  // that stays silent.
  auto ok = desktop_->axCheckObservable(element);
  if (!ok) return ok.error();
  // Observing an application covers every element of it.
  auto* ref = dynamic_cast<const SimulatedElementRef*>(element.ref());
  // Node 0 is the application element itself. The cast gives null for an empty handle or another
  // kind of handle, and such an element is then matched by equality alone.
  const bool wholeApplication = ref && ref->node() == 0;
  const pid_t pid = element.pid();
  // The filter copies what it needs, since it is used long after the arguments are gone. Having
  // observed the application with pid 41, it accepts the named notification from any element of
  // pid 41; having observed one window, only from that same element.
  return relayToMainLoop(
      *desktop_, loop_,
      [=](const SimulatedDesktop::Event& e) {
        // The desktop sends other kinds of event through the same channel, such as a change of
        // Space, and these must be dropped before the notification fields are compared.
        if (e.kind != SimulatedDesktop::Event::Kind::AccessibilityNotification) return false;
        if (e.notification != notification) return false;
        return wholeApplication ? e.pid == pid : e.element == element;
      },
      [fn = std::move(fn)](const SimulatedDesktop::Event& e) { fn(e.element, e.notification); });
}

}  // namespace gp
