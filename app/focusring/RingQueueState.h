#pragma once
// Everything the focus ring's work on its serial queue keeps between tasks:
// the pane locator with the panes it has learned, the way window rings'
// windows are found, what the previous pane scan saw of the focus and the
// terminal panel it walked. Only the ring queue touches it: the parts are
// bound to the queue (QueueBound), which checks every look.
// The main thread hands the queue's work its inputs by value and reads the
// results back by posting them, so nothing here is locked.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/focusring/PaneLocator.h"
#include "app/focusring/PanelCache.h"
#include "app/focusring/RingWindows.h"
#include "platform/foundation/QueueBound.h"

namespace gp {

class SerialQueue;

// The focused pane and the shell the extension reported, as the previous
// pane scan saw them; a report counts once two scans in a row agree.
struct FocusObservation {
  std::uint32_t window = 0;
  std::int64_t index = 0;
  std::int32_t pid = 0;
  bool operator==(const FocusObservation&) const = default;
};

class RingQueueState {
 public:
  // `windows` finds the windows of window rings; none: through the
  // accessibility tree. The queue and the services must outlive the state;
  // made on any thread, used on the queue only.
  RingQueueState(const SerialQueue& queue, PaneLocator::Services services, std::string dataDir,
                 std::shared_ptr<const RingWindows> windows);
  RingQueueState(const RingQueueState&) = delete;
  RingQueueState& operator=(const RingQueueState&) = delete;

  PaneLocator& locator();
  const RingWindows& windows() const;
  std::optional<FocusObservation>& focusObservation();
  // The terminal panel the always-on rings' scans last walked.
  PanelCache& panelCache();
  // True the first time it is asked: an editor without an accessibility
  // tree is logged once a run.
  bool firstMissingTree();

 private:
  struct Parts {
    Parts(PaneLocator::Services services, std::string dataDir, std::shared_ptr<const RingWindows> windows);
    PaneLocator locator;
    std::shared_ptr<const RingWindows> windows;
    std::optional<FocusObservation> lastFocusObservation;
    PanelCache panel;
    bool missingTreeNoted = false;
  };
  QueueBound<Parts> parts_;
};

}  // namespace gp
