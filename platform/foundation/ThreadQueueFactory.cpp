/*
 * Hands out a queue whose worker thread is already started when makeSerial returns.
 */
#include "platform/foundation/ThreadQueueFactory.h"

#include "platform/foundation/ThreadSerialQueue.h"

namespace gp {

std::shared_ptr<SerialQueue> ThreadQueueFactory::makeSerial(std::string label) {
  return std::make_shared<ThreadSerialQueue>(std::move(label));
}

}  // namespace gp
