#pragma once
// Where work is posted: the main queue and the serial queues share this face,
// so a component can be handed either (or a manual one in tests).
#include <functional>
#include <memory>
#include <string>

namespace gp {

class TaskQueue {
 public:
  virtual ~TaskQueue() = default;
  // Runs fn later, after the work already posted. Safe from any thread.
  virtual void async(std::function<void()> fn) = 0;
  // Runs fn once `seconds` have passed (at once for seconds <= 0). Any thread.
  virtual void after(double seconds, std::function<void()> fn) = 0;
};

// One task at a time, in the order posted (delayed work joins the order when
// it falls due).
class SerialQueue : public TaskQueue {
 public:
  virtual const std::string& label() const = 0;
  // True while the calling code runs as a task of this queue.
  virtual bool isCurrent() const = 0;
};

class QueueFactory {
 public:
  virtual ~QueueFactory() = default;
  virtual std::shared_ptr<SerialQueue> makeSerial(std::string label) = 0;
};

}  // namespace gp
