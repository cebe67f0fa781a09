// The always-on rings' scans: asked for on the main thread (at a refresh, a
// settled layout, a pulse, a pane seen moving), run by the pane scanner on
// the ring queue, their result handed back to the main thread by value.
// The rings stay while the editor's focus is elsewhere in it; hidden by
// another application's activation, they show again once the editor is in
// front, or its focus is in a terminal.
#include "app/focusring/AlwaysOnRings.h"
#include "app/focusring/RingQueue.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/MainLoop.h"

namespace gp {

void AlwaysOnRings::queueScan(const StatusMap& statusByPid) {
  queue_.post<AlwaysOnRings>(self_, 0, [statusByPid](AlwaysOnRings& rings) { rings.rescan(statusByPid); });
}

void AlwaysOnRings::requestScan(const StatusMap& statusByPid) {
  lastAXScan_ = services_.wall.now();
  queueScan(statusByPid);
}

void AlwaysOnRings::settleLayout() {
  layoutDebounce_.invalidate();
  lastAXScan_ = kRingDistantPast;
  queueScan(lastStatusByPid_);
}

void AlwaysOnRings::kickRescan() {
  if (enabled()) settleLayout();
}

// Ring queue: reads only the scanner and its arguments.
void AlwaysOnRings::rescan(const StatusMap& statusByPid) {
  PaneScanner::Scan scan = scanner_.scan(statusByPid);
  auto weak = self_;
  switch (scan.outcome) {
    case PaneScanner::Scan::Outcome::NotInTerminal:
      return;
    case PaneScanner::Scan::Outcome::NoEditor:
      services_.loop.async([weak] {
        if (auto rings = weak.lock()) rings->teardown();
      });
      return;
    case PaneScanner::Scan::Outcome::Panes:
      services_.loop.async([weak, panes = std::move(scan.panes), statusByPid, mayShow = scan.mayShow,
                            window = scan.window] {
        auto rings = weak.lock();
        // Rings another application's activation hid stay so while the
        // editor is behind it with its focus outside its terminals.
        if (!rings || (rings->overlaysHidden_ && !mayShow)) return;
        rings->applyDesired(panes, statusByPid, window);
      });
      return;
  }
}

}  // namespace gp
