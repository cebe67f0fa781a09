#pragma once
// The accessibility interface of a desktop whose accessibility cannot be
// reached (no session bus, no accessibility bus): not trusted, never asks,
// every element absent and every call refused with the reason, so that
// what reads other applications' trees says it cannot, instead of reading
// nothing and taking that for an answer.
#include <string>

#include "platform/system/Accessibility.h"

namespace gp {

class UnreachableAccessibility final : public Accessibility {
 public:
  explicit UnreachableAccessibility(std::string why) : why_(std::move(why)) {}

  bool isTrusted(bool) override { return false; }
  bool asksAtLaunch() const override { return false; }
  AXElement applicationElement(pid_t) const override { return {}; }
  Expected<AXValue> attribute(const AXElement&, const std::string&) const override { return refused(); }
  Expected<std::vector<std::string>> attributeNames(const AXElement&) const override { return refused(); }
  Expected<bool> isAttributeSettable(const AXElement&, const std::string&) const override { return refused(); }
  Expected<void> setAttribute(const AXElement&, const std::string&, const AXValue&) override { return refused(); }
  Expected<std::vector<std::string>> actionNames(const AXElement&) const override { return refused(); }
  Expected<void> performAction(const AXElement&, const std::string&) override { return refused(); }
  Expected<std::uint32_t> windowNumber(const AXElement&) const override { return refused(); }
  Expected<void> setMessagingTimeout(const AXElement&, double) override { return refused(); }
  Expected<Subscription> observe(const AXElement&, const std::string&, Observer) override { return refused(); }

  const std::string& why() const { return why_; }

 private:
  Error refused() const { return axError(AXError::APIDisabled, "the desktop's accessibility cannot be reached: " + why_); }

  std::string why_;
};

}  // namespace gp
