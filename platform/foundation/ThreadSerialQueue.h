#pragma once
// A serial queue on its own thread: tasks run one at a time in the order
// posted; delayed tasks join that order when they fall due.
#include <memory>
#include <string>
#include <thread>

#include "platform/foundation/TaskQueue.h"

namespace gp {

class ThreadSerialQueue final : public SerialQueue {
 public:
  explicit ThreadSerialQueue(std::string label);
  // Drops the work not yet started. Waits for a running task to end, except
  // when called from that task, or when the task waits in syncOnMain (the hop
  // is refused so the caller never waits on a queue that waits on it).
  ~ThreadSerialQueue() override;
  ThreadSerialQueue(const ThreadSerialQueue&) = delete;
  ThreadSerialQueue& operator=(const ThreadSerialQueue&) = delete;

  void async(std::function<void()> fn) override;
  void after(double seconds, std::function<void()> fn) override;
  const std::string& label() const override;
  bool isCurrent() const override;

  // Tasks posted and not yet started, delayed ones included.
  std::size_t pendingTasks() const;

 private:
  struct State;
  static void work(std::shared_ptr<State> state);
  std::shared_ptr<State> state_;
  std::thread thread_;
};

}  // namespace gp
