/*
 * Prices events with rates kept per model text identity, skipping even the table while consecutive
 * events share one.
 */
#include "app/usage/EventCosts.h"

namespace gp {

double EventCosts::cost(const UsageEvent& e) {
  const void* model = e.modelText().identity();
  // Without haveLast_, a null identity on the first event would match the initial lastModel_ and
  // use an unset rate.
  if (!haveLast_ || model != lastModel_) {
    std::optional<Pricing::Rate>& rate = rates_[model];
    if (!rate) rate = Pricing::rate(e.model());
    lastModel_ = model;
    lastRate_ = *rate;
    haveLast_ = true;
  }
  return Pricing::costWith(lastRate_, e.countOr0(UsageEvent::kTokIn),
                           e.countOr0(UsageEvent::kTokOut), e.countOr0(UsageEvent::kTokCacheW),
                           e.countOr0(UsageEvent::kTokCacheR));
}

}  // namespace gp
