/*
 * Counts each alert, logs its message and returns -1 without waiting.
 */
#include "app/core/HeadlessAlerts.h"

#include "platform/foundation/SystemLog.h"

namespace gp {

int HeadlessAlerts::runModal(const AlertContent& alert) {
  ++shown_;
  log_.log("GP alert:", alert.message);
  return -1;
}

}  // namespace gp
