#include "platform/graphics/FramePresentations.h"

#include <algorithm>

namespace gp {

void FramePresentations::seal() {
  if (sorted_) return;
  std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) { return a.model < b.model; });
  // A layer met twice (it cannot be, in one walk of a tree) keeps its first.
  entries_.erase(std::unique(entries_.begin(), entries_.end(),
                             [](const Entry& a, const Entry& b) { return a.model == b.model; }),
                 entries_.end());
  sorted_ = true;
}

const std::shared_ptr<const Layer>* FramePresentations::find(const Layer& model, double t) const {
  // Exactly the frame's time: a presentation at any other is another picture.
  if (t != time_ || entries_.empty()) return nullptr;
  // Still being added to: one at a time.
  if (!sorted_) {
    for (const Entry& e : entries_)
      if (e.model == &model) return &e.shown;
    return nullptr;
  }
  auto it = std::lower_bound(entries_.begin(), entries_.end(), &model,
                             [](const Entry& e, const Layer* l) { return e.model < l; });
  return it != entries_.end() && it->model == &model ? &it->shown : nullptr;
}

}  // namespace gp
