/*
 * Declares an Accessibility whose answers come from a simulated desktop instead of the system. It
 * holds no accessibility state of its own: two objects made over the same desktop see each other's
 * changes, and calls go through to the shared SimulatedDesktop.
 */
#pragma once
// The accessibility interface over a simulated desktop's trees.
#include <memory>

#include "platform/foundation/MainLoop.h"
#include "platform/simulated/SimulatedDesktop.h"
#include "platform/system/Accessibility.h"

namespace gp {

class SimulatedAccessibility final : public Accessibility {
 public:
  // The loop delivers observer calls and must outlive the subscriptions.
  SimulatedAccessibility(std::shared_ptr<SimulatedDesktop> desktop, MainLoop& loop);

  bool isTrusted(bool prompt) override;
  AXElement applicationElement(pid_t pid) const override;
  Expected<AXValue> attribute(const AXElement& element, const std::string& name) const override;
  Expected<std::vector<std::string>> attributeNames(const AXElement& element) const override;
  Expected<bool> isAttributeSettable(const AXElement& element,
                                     const std::string& name) const override;
  Expected<void> setAttribute(const AXElement& element, const std::string& name,
                              const AXValue& value) override;
  Expected<std::vector<std::string>> actionNames(const AXElement& element) const override;
  Expected<void> performAction(const AXElement& element, const std::string& action) override;
  Expected<std::uint32_t> windowNumber(const AXElement& element) const override;
  Expected<void> setMessagingTimeout(const AXElement& element, double seconds) override;
  Expected<Subscription> observe(const AXElement& element, const std::string& notification,
                                 Observer fn) override;

 private:
  // Shared ownership, so the desktop lives at least as long as this object.
  std::shared_ptr<SimulatedDesktop> desktop_;
  // Borrowed, not owned; used only by observe, to deliver notifications.
  MainLoop& loop_;
};

}  // namespace gp
