/*
 * Reaches the state kept between tasks through the queue-bound parts, so that every accessor
 * passes the queue check.
 */
#include "app/focusring/RingQueueState.h"

#include <utility>

namespace gp {

// The member order in Parts matters: the locator is built before the windows, whose default finder
// takes it.
RingQueueState::Parts::Parts(PaneLocator::Services services, std::string dataDir,
                             std::shared_ptr<const RingWindows> ringWindows)
    : locator(services, std::move(dataDir)),
      windows(ringWindows ? std::move(ringWindows) : std::make_shared<AccessibilityRingWindows>(locator)) {}

RingQueueState::RingQueueState(const SerialQueue& queue, PaneLocator::Services services, std::string dataDir,
                               std::shared_ptr<const RingWindows> windows)
    : parts_(queue, services, std::move(dataDir), std::move(windows)) {}

PaneLocator& RingQueueState::locator() { return parts_->locator; }

const RingWindows& RingQueueState::windows() const { return *parts_->windows; }

std::optional<FocusObservation>& RingQueueState::focusObservation() { return parts_->lastFocusObservation; }

PanelCache& RingQueueState::panelCache() { return parts_->panel; }

// The exchange returns the old flag: false at first, which gives true, and true from then on,
// which gives false.
bool RingQueueState::firstMissingTree() { return !std::exchange(parts_->missingTreeNoted, true); }

}  // namespace gp
