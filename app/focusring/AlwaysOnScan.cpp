// The always-on rings' scans: asked for on the main thread (at a refresh, a
// settled layout, a pulse), run by the pane scanner on the ring queue, their
// result handed back to the main thread by value. Rings are shown only while
// the editor's focus is in a terminal: a scan that finds it elsewhere hides
// them until a later scan places them again.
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
    case PaneScanner::Scan::Outcome::FocusElsewhere:
      services_.loop.async([weak] {
        if (auto rings = weak.lock()) rings->hideAllOverlays();
      });
      return;
    case PaneScanner::Scan::Outcome::NoEditor:
      services_.loop.async([weak] {
        if (auto rings = weak.lock()) rings->teardown();
      });
      return;
    case PaneScanner::Scan::Outcome::Panes:
      services_.loop.async([weak, panes = std::move(scan.panes), statusByPid] {
        if (auto rings = weak.lock()) rings->applyDesired(panes, statusByPid);
      });
      return;
  }
}

}  // namespace gp
