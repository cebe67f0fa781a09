#pragma once
// Which listed terminal each pane of an editor's terminal panel shows, from
// the order alone. The editor numbers its terminals as it opens them, one
// number after the other in each window, and its extension lists a window's
// terminals in the order they were opened: the panes, taken by their
// numbers, are terminals of the list in the list's order. All of them when
// the panel shows every terminal (split side by side), else some (the others
// are in another tab of the panel, or in an editor tab).
//
// A pane is decided when every way of laying the panes, in order, on listed
// terminals of their names puts it on the same terminal: two terminals of
// one name are told apart by where they stand. An anchor (a pane whose
// shell is known otherwise) narrows the ways to those that agree with it.
// Pure; any thread.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "app/focusring/PaneIdentity.h"
#include "app/focusring/TerminalManifests.h"

namespace gp {

struct PaneOrderFit {
  // The panes can be laid on the list at all (and on the anchor, if any).
  bool fits = false;
  // Per pane, in the order given: the shell of the terminal it shows, when
  // decided and the list names one.
  std::vector<std::optional<std::int32_t>> owners;
};

struct PaneAnchor {
  std::size_t pane = 0;  // index into the panes given
  std::int32_t pid = 0;
};

// `panes` in any order (the panel's); a pane without an identity or a
// number, or two panes of one number, leave the order unknown: nothing fits.
PaneOrderFit fitPanesToList(const std::vector<std::optional<PaneIdentity>>& panes, const TerminalList& list,
                            std::optional<PaneAnchor> anchor = std::nullopt);

}  // namespace gp
