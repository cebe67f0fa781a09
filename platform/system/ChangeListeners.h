#pragma once
// The callbacks told that something changed, for a service that learns of
// its changes on the main loop and hands out Subscriptions for them. A
// callback cancelled meanwhile is skipped, also while the list is being
// told. Main thread only; a Subscription may outlive the list.
#include <functional>
#include <map>
#include <memory>

#include "platform/system/Subscription.h"

namespace gp {

class ChangeListeners {
 public:
  [[nodiscard]] Subscription add(std::function<void()> fn);
  // Calls every callback that was added and not cancelled.
  void tell() const;
  bool empty() const { return entries_->empty(); }

 private:
  using Entries = std::map<int, std::shared_ptr<std::function<void()>>>;
  std::shared_ptr<Entries> entries_ = std::make_shared<Entries>();
  int nextId_ = 1;
};

}  // namespace gp
