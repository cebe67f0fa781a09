/*
 * Loads a controller's view on first use and tells observers when its preferred size changes. The
 * observer list has shared ownership, so a subscription holds only a weak pointer to it and ending
 * one after the controller is gone does nothing.
 */
#include "platform/ui/ViewController.h"

#include <vector>

#include "platform/ui/View.h"

namespace gp {

struct ViewController::Observers {
  struct Entry {
    uint64_t id;
    std::function<void(Size)> fn;
  };
  std::vector<Entry> entries;
  uint64_t next = 1;
};

ViewController::ViewController() : observers_(std::make_shared<Observers>()) {}
ViewController::~ViewController() = default;

View& ViewController::view() { return *sharedView(); }

const std::shared_ptr<View>& ViewController::sharedView() {
  if (!view_) {
    loadView();
    if (!view_) view_ = std::make_shared<View>();  // an override that set nothing
    // Runs after view_ is set, so the hook may call view() without loading again. A view given to
    // setView() before first use skips both hooks.
    viewDidLoad();
  }
  return view_;
}

void ViewController::setView(std::shared_ptr<View> view) { view_ = std::move(view); }

void ViewController::loadView() { view_ = std::make_shared<View>(); }

void ViewController::setPreferredContentSize(Size size) {
  if (size == preferred_) return;
  preferred_ = size;
  // An observer removed during the round is still called in it, from this copy.
  auto entries = observers_->entries;  // observers may leave while called
  for (const auto& e : entries) e.fn(size);
}

Subscription ViewController::observePreferredContentSize(std::function<void(Size)> fn) {
  uint64_t id = observers_->next++;
  observers_->entries.push_back({id, std::move(fn)});
  std::weak_ptr<Observers> weak = observers_;
  return Subscription([weak, id] {
    if (auto o = weak.lock()) std::erase_if(o->entries, [id](const Observers::Entry& e) { return e.id == id; });
  });
}

}  // namespace gp
