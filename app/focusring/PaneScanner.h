#pragma once
// The pane scan of the always-on rings, on the ring queue: which terminal
// pane of the editor whose focus is in a terminal belongs to which watched
// shell. A terminal's name may stand for several shells: the panes' order
// against the editor window's list of its terminals decides every pane it
// can (PaneOrder.h); a pane it leaves open is decided by the extension's
// focus report, trusted once two scans in a row saw the same focused pane
// with the same report, and by the owners learned before. It keeps nothing
// of its own: the focus observation, the learned panes and the walked panel
// are the ring queue's state.
//
// The rings stay where they are while the editor's focus is elsewhere in
// it: the panel walked last is read again, wherever the focus is.
#include <cstdint>
#include <map>

#include "app/focusring/RingServices.h"
#include "app/focusring/TerminalManifests.h"
#include "app/settings/SessionStatus.h"
#include "platform/system/AXElement.h"
#include "platform/system/ScreenGeometry.h"

namespace gp {

class RingQueueState;

class PaneScanner {
 public:
  // Shell pid -> status of the rows that may have an always-on ring.
  using StatusMap = std::map<std::int32_t, SessionStatus>;
  // Shell pid -> its pane, in accessibility coordinates.
  using PaneMap = std::map<std::int32_t, ScreenRect>;
  // What one scan found. NotInTerminal: no terminal panel is known or it
  // could not be read (the rings stay as they are).
  struct Scan {
    enum class Outcome { NoEditor, NotInTerminal, Panes };
    Outcome outcome = Outcome::NotInTerminal;
    PaneMap panes;  // with Panes: the owner of each pane that may show a ring
    std::uint32_t window = 0;  // with Panes: the editor window they are in (0: not known)
    // The editor is the front application, or its focus is in a terminal:
    // rings hidden by another application's activation may show again.
    bool mayShow = false;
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
  // Ring queue only: whether a pane of the walked panel has moved, changed
  // size or gone since it was last read; one read per pane.
  bool panesChanged();

 private:
  // Walks the panel anew: its terminals, their panes and names.
  void walk(const AXElement& app, AXElement container, const TerminalManifest& manifest);
  // Reads every pane's box and name again; false when a read fails for a
  // reason other than the element's being gone. `reshaped` is set when a
  // pane went or changed size.
  bool reread(bool& reshaped, const TerminalManifest& manifest);

  const FocusRingServices& services_;
  RingQueueState& state_;
};

}  // namespace gp
