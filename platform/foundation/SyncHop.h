#pragma once
// One synchronous hop to the main thread, and the slot through which a
// queue's worker thread exposes its hop so that destroying the queue can
// release it. Used by syncOnMain and ThreadSerialQueue.
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace gp::detail {

class SyncHop {
 public:
  // Main side: claims the hop. False when it was abandoned: do not run.
  bool begin();
  void finish();
  // Releases the waiter unless the work already began (then it runs to the end).
  void abandon();
  // Waiting side: true once the work has run, false when abandoned.
  bool wait();
  // True when the work is running on the calling thread right now.
  bool runningHere() const;

 private:
  enum class Status { Pending, Running, Done, Abandoned };
  mutable std::mutex mutex_;
  std::condition_variable cv_;
  Status status_ = Status::Pending;
  std::thread::id runner_;
};

class HopSlot {
 public:
  // False when the slot's queue is closing: the hop must not be taken.
  bool enter(std::shared_ptr<SyncHop> hop);
  void leave();
  // Abandons the hop in flight and refuses later ones. Returns true when the
  // hop's work is running on the calling thread (its queue must not be joined).
  bool close();

 private:
  std::mutex mutex_;
  std::shared_ptr<SyncHop> active_;
  bool closing_ = false;
};

// The slot of the queue whose worker is the calling thread (nullptr if none).
HopSlot* threadHopSlot();
void setThreadHopSlot(HopSlot* slot);

}  // namespace gp::detail
