#include "app/focusring/RingQueueState.h"

#include <utility>

#include "platform/foundation/TaskQueue.h"
#include "platform/foundation/ThreadChecks.h"

namespace gp {

RingQueueState::RingQueueState(const SerialQueue& queue, PaneLocator::Services services, std::string dataDir,
                               std::shared_ptr<const RingWindows> windows)
    : queue_(queue),
      locator_(services, std::move(dataDir)),
      windows_(windows ? std::move(windows) : std::make_shared<AccessibilityRingWindows>(locator_)) {}

PaneLocator& RingQueueState::locator() {
  GP_CHECK_QUEUE(queue_);
  return locator_;
}

const RingWindows& RingQueueState::windows() const {
  GP_CHECK_QUEUE(queue_);
  return *windows_;
}

std::optional<FocusObservation>& RingQueueState::focusObservation() {
  GP_CHECK_QUEUE(queue_);
  return lastFocusObservation_;
}

PanelCache& RingQueueState::panelCache() {
  GP_CHECK_QUEUE(queue_);
  return panel_;
}

bool RingQueueState::firstMissingTree() {
  GP_CHECK_QUEUE(queue_);
  return !std::exchange(missingTreeNoted_, true);
}

}  // namespace gp
