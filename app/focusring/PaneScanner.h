#pragma once
// The pane scan of the always-on rings, on the ring queue: which terminal
// pane of the editor whose focus is in a terminal belongs to which watched
// shell. A terminal's name may stand for several shells, so a pane with more
// than one candidate is decided by the extension's focus report, trusted once
// two scans in a row saw the same focused pane with the same report, and by
// the owners learned that way before. It keeps nothing of its own: the focus
// observation and the learned panes are the ring queue's state.
#include <cstdint>
#include <map>

#include "app/focusring/RingServices.h"
#include "app/settings/SessionStatus.h"
#include "platform/system/ScreenGeometry.h"

namespace gp {

class RingQueueState;

class PaneScanner {
 public:
  // Shell pid -> status of the rows that may have an always-on ring.
  using StatusMap = std::map<std::int32_t, SessionStatus>;
  // Shell pid -> its pane, in accessibility coordinates.
  using PaneMap = std::map<std::int32_t, ScreenRect>;
  // What one scan found. NotInTerminal: no terminal panel could be read (the
  // rings stay as they are); FocusElsewhere: the editor's focus is known to
  // be outside its terminals (the rings hide until it is back).
  struct Scan {
    enum class Outcome { NoEditor, NotInTerminal, FocusElsewhere, Panes };
    Outcome outcome = Outcome::NotInTerminal;
    PaneMap panes;  // with Panes: the owner of each pane that may show a ring
  };

  // The services and the state must outlive the scanner.
  PaneScanner(const FocusRingServices& services, RingQueueState& state) : services_(services), state_(state) {}

  // Ring queue only: where the always-on rings go now. Reads the editor whose
  // focus is in a terminal, updates the focus observation and learns
  // confirmed owners.
  Scan scan(const StatusMap& statusByPid);
  // Ring queue only: after a pulse, the focused pane of the front editor
  // belongs to `pid` when its name may stand for that shell.
  void learnFocusedPane(std::int32_t pid);

 private:
  const FocusRingServices& services_;
  RingQueueState& state_;
};

}  // namespace gp
