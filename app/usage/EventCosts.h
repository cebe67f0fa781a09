#pragma once
// The cost estimate of "done" events, with each model's rate looked up once
// per computation instead of once per event.
#include <optional>

#include "app/usage/IdentityTable.h"
#include "app/usage/Pricing.h"
#include "app/usage/UsageEvent.h"

namespace gp {

class EventCosts {
 public:
  // Pricing::cost of the event's four token counts (absent = 0) and its model.
  double cost(const UsageEvent& event);

 private:
  IdentityTable<std::optional<Pricing::Rate>> rates_;
  const void* lastModel_ = nullptr;
  Pricing::Rate lastRate_{};
  bool haveLast_ = false;
};

}  // namespace gp
