#pragma once
// The editor's terminal panel as the always-on rings' last walk found it:
// the panel, the window it is in, and for each terminal its text area, the
// element whose box is its pane, that box and what its description said.
// Walking the panel asks the editor about every element in it; with the
// walk kept, a later scan reads one box and one description per pane, and
// a check for movement one box per pane. The panel is walked again only when
// the focus enters a terminal it does not hold, or a pane changes size or
// goes. Ring-queue state (RingQueueState).
#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "app/focusring/PaneIdentity.h"
#include "platform/system/AXElement.h"
#include "platform/system/ScreenGeometry.h"

namespace gp {

struct CachedPane {
  AXElement textarea;
  AXElement box;     // the element whose box is the pane
  ScreenRect frame;  // that box, as last read
  std::optional<PaneIdentity> identity;
};

struct PanelCache {
  pid_t editor = 0;  // 0: nothing walked
  AXElement container;
  std::optional<std::uint32_t> window;
  std::vector<CachedPane> panes;
  // A look between scans saw a pane change size or go: the next scan walks
  // the panel again.
  bool reshaped = false;

  bool empty() const { return editor == 0; }
  void clear() { *this = PanelCache{}; }
  const CachedPane* paneOf(const AXElement& textarea) const {
    for (const CachedPane& pane : panes) {
      if (pane.textarea == textarea) return &pane;
    }
    return nullptr;
  }
};

}  // namespace gp
