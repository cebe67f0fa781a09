#pragma once
// Makes real serial queues, each on its own thread.
#include "platform/foundation/TaskQueue.h"

namespace gp {

class ThreadQueueFactory final : public QueueFactory {
 public:
  std::shared_ptr<SerialQueue> makeSerial(std::string label) override;
};

}  // namespace gp
