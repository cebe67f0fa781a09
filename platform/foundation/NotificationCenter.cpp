/*
 * Keeps a list of observers behind a mutex and hands each posted notification to those whose name
 * matches. The centre owns the list through a shared_ptr, while tokens and queued posts hold weak
 * references, so either may outlast the centre. Registering returns a token carrying the entry's
 * id, and removal goes back through that id. A delivery first copies the matching entries under
 * the lock and then calls them with the lock released.
 */
#include "platform/foundation/NotificationCenter.h"

#include <atomic>
#include <mutex>
#include <utility>
#include <vector>

namespace gp {

namespace detail {

class ObserverRegistry {
 public:
  struct Entry {
    std::uint64_t id;
    std::string name;
    NotificationCenter::Observer fn;
    // Atomic because deliver() reads it without the mutex while remove() may clear it from another
    // thread.
    std::atomic<bool> active{true};
  };

  std::uint64_t add(std::string name, NotificationCenter::Observer fn) {
    auto e = std::make_shared<Entry>();
    e->name = std::move(name);
    e->fn = std::move(fn);
    std::lock_guard lock(mutex_);
    // Ids start at 1 and are not reused, which leaves 0 free to mean "observes nothing" in a
    // token.
    e->id = ++lastId_;
    entries_.push_back(e);
    return e->id;
  }

  void remove(std::uint64_t id) {
    std::shared_ptr<Entry> gone;
    {
      std::lock_guard lock(mutex_);
      for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if ((*it)->id != id) continue;
        gone = std::move(*it);
        entries_.erase(it);
        break;
      }
    }
    // A delivery in progress still holds the entry; this flag keeps it from
    // calling the observer. The closure dies with the last holder, unlocked.
    if (gone) gone->active = false;
  }

  bool contains(std::uint64_t id) const {
    std::lock_guard lock(mutex_);
    for (const auto& e : entries_) {
      if (e->id == id) return true;
    }
    return false;
  }

  std::size_t size() const {
    std::lock_guard lock(mutex_);
    return entries_.size();
  }

  // Main thread. Observers registered during the delivery wait for the next post.
  void deliver(const Notification& note) {
    // Shared copies let the calls run unlocked, so an observer may itself observe, remove or post
    // without deadlock, and an entry removed meanwhile stays valid until the loop is done with it.
    std::vector<std::shared_ptr<Entry>> targets;
    {
      std::lock_guard lock(mutex_);
      for (const auto& e : entries_) {
        if (e->name.empty() || e->name == note.name) targets.push_back(e);
      }
    }
    for (const auto& e : targets) {
      if (e->active) e->fn(note);
    }
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::shared_ptr<Entry>> entries_;
  std::uint64_t lastId_ = 0;
};

}  // namespace detail

ObserverToken::ObserverToken(ObserverToken&& other) noexcept
    : registry_(std::move(other.registry_)), id_(std::exchange(other.id_, 0)) {}

ObserverToken& ObserverToken::operator=(ObserverToken&& other) noexcept {
  if (this != &other) {
    // The observation held so far has to end first; overwriting the id would leave its entry
    // registered with no token to remove it.
    remove();
    registry_ = std::move(other.registry_);
    id_ = std::exchange(other.id_, 0);
  }
  return *this;
}

void ObserverToken::remove() {
  if (id_ == 0) return;
  if (auto registry = registry_.lock()) registry->remove(id_);
  registry_.reset();
  id_ = 0;
}

bool ObserverToken::isActive() const {
  auto registry = registry_.lock();
  return registry && id_ != 0 && registry->contains(id_);
}

NotificationCenter::NotificationCenter(MainLoop& main)
    : main_(main), registry_(std::make_shared<detail::ObserverRegistry>()) {}

NotificationCenter::~NotificationCenter() = default;

ObserverToken NotificationCenter::observe(std::string name, Observer fn) {
  return ObserverToken(registry_, registry_->add(std::move(name), std::move(fn)));
}

void NotificationCenter::post(std::string name, std::any object) {
  Notification note{std::move(name), std::move(object)};
  if (main_.isMainThread()) {
    auto registry = registry_;  // an observer may destroy the centre
    registry->deliver(note);
    return;
  }
  // Held weakly so that a queued post does not keep the observers alive: if the centre is gone
  // when the loop gets to it, the notification is dropped.
  std::weak_ptr<detail::ObserverRegistry> weak = registry_;
  main_.async([weak, note = std::move(note)] {
    if (auto registry = weak.lock()) registry->deliver(note);
  });
}

std::size_t NotificationCenter::observerCount() const { return registry_->size(); }

}  // namespace gp
