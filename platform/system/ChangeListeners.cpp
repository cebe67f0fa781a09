#include "platform/system/ChangeListeners.h"

#include <vector>

namespace gp {

Subscription ChangeListeners::add(std::function<void()> fn) {
  const int id = nextId_++;
  entries_->emplace(id, std::make_shared<std::function<void()>>(std::move(fn)));
  return Subscription([weak = std::weak_ptr<Entries>(entries_), id] {
    if (auto entries = weak.lock()) entries->erase(id);
  });
}

void ChangeListeners::tell() const {
  // A callback may cancel itself or another one, or add one (not told now).
  std::vector<int> ids;
  for (const auto& [id, fn] : *entries_) ids.push_back(id);
  const std::shared_ptr<Entries> entries = entries_;
  for (int id : ids) {
    auto it = entries->find(id);
    if (it == entries->end()) continue;
    const std::shared_ptr<std::function<void()>> fn = it->second;  // lives through its own cancel
    (*fn)();
  }
}

}  // namespace gp
