#include "app/usage/EventCosts.h"

namespace gp {

double EventCosts::cost(const UsageEvent& e) {
  const void* model = e.modelText().identity();
  if (!haveLast_ || model != lastModel_) {
    auto it = rates_.find(model);
    if (it == rates_.end()) it = rates_.emplace(model, Pricing::rate(e.model())).first;
    lastModel_ = model;
    lastRate_ = it->second;
    haveLast_ = true;
  }
  return Pricing::costWith(lastRate_, e.countOr0(UsageEvent::kTokIn),
                           e.countOr0(UsageEvent::kTokOut), e.countOr0(UsageEvent::kTokCacheW),
                           e.countOr0(UsageEvent::kTokCacheR));
}

}  // namespace gp
