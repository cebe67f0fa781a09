/*
 * Lets one thread wait for work that another runs or refuses. A hop goes from Pending to Running
 * to Done, or from Pending to Abandoned; begin and abandon decide under the hop's mutex, so just
 * one of them wins. A slot holds the active hop so that close can abandon it.
 */
#include "platform/foundation/SyncHop.h"

namespace gp::detail {

namespace {
thread_local HopSlot* tlsSlot = nullptr;
}

HopSlot* threadHopSlot() { return tlsSlot; }
void setThreadHopSlot(HopSlot* slot) { tlsSlot = slot; }

bool SyncHop::begin() {
  std::lock_guard lock(mutex_);
  if (status_ != Status::Pending) return false;
  status_ = Status::Running;
  runner_ = std::this_thread::get_id();
  return true;
}

void SyncHop::finish() {
  {
    std::lock_guard lock(mutex_);
    status_ = Status::Done;
  }
  cv_.notify_all();
}

void SyncHop::abandon() {
  {
    std::lock_guard lock(mutex_);
    if (status_ != Status::Pending) return;
    status_ = Status::Abandoned;
  }
  cv_.notify_all();
}

bool SyncHop::wait() {
  std::unique_lock lock(mutex_);
  // The predicate also covers a hop that ended before the wait began, when the notification has
  // already passed.
  cv_.wait(lock, [&] { return status_ == Status::Done || status_ == Status::Abandoned; });
  return status_ == Status::Done;
}

bool SyncHop::runningHere() const {
  std::lock_guard lock(mutex_);
  return status_ == Status::Running && runner_ == std::this_thread::get_id();
}

bool HopSlot::enter(std::shared_ptr<SyncHop> hop) {
  std::lock_guard lock(mutex_);
  if (closing_) return false;
  active_ = std::move(hop);
  return true;
}

void HopSlot::leave() {
  std::lock_guard lock(mutex_);
  active_.reset();
}

bool HopSlot::close() {
  std::shared_ptr<SyncHop> hop;
  {
    std::lock_guard lock(mutex_);
    // Set under the lock enter takes: a hop is either stored already and seen here, or refused.
    closing_ = true;
    hop = active_;
  }
  if (!hop) return false;
  hop->abandon();
  // True when the closing thread is itself inside the hop's work; abandon left that hop Running,
  // and its waiter stays blocked until finish.
  return hop->runningHere();
}

}  // namespace gp::detail
