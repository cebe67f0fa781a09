/*
 * Lays numbered panes on a terminal list, keeping the order of both, and reports an owner only
 * where every possible layout agrees. The panes are first sorted by number, then one pass from
 * each end marks which pane can stand on which terminal. A pair marked by both passes belongs to
 * at least one complete layout.
 */
#include "app/focusring/PaneOrder.h"

#include <algorithm>
#include <numeric>
#include <string>

#include "app/focusring/TerminalName.h"

namespace gp {

PaneOrderFit fitPanesToList(const std::vector<std::optional<PaneIdentity>>& panes, const TerminalList& list,
                            std::optional<PaneAnchor> anchor) {
  PaneOrderFit fit;
  fit.owners.assign(panes.size(), std::nullopt);
  const std::size_t n = panes.size(), m = list.size();
  if (n == 0 || n > m) return fit;
  // An anchor that points outside the panes is ignored and does not make the fit fail.
  if (anchor && anchor->pane >= n) anchor.reset();
  for (const auto& pane : panes) {
    if (!pane || !pane->index) return fit;
  }
  // The panes in the order they were opened.
  std::vector<std::size_t> order(n);
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return *panes[a]->index < *panes[b]->index; });
  for (std::size_t i = 1; i < n; ++i) {
    if (*panes[order[i]]->index == *panes[order[i - 1]]->index) return fit;
  }
  std::vector<std::string> names(n);
  for (std::size_t i = 0; i < n; ++i) names[i] = normalizeTerminalName(panes[order[i]]->name);

  // The i-th pane may stand on the j-th terminal.
  const auto may = [&](std::size_t i, std::size_t j) {
    if (names[i] != list[j].name) return false;
    if (!anchor) return true;
    const bool anchored = order[i] == anchor->pane;
    const bool anchorsTerminal = list[j].pid == anchor->pid;
    // The equality works both ways: the anchored pane may stand only on the anchor's terminal, and
    // no other pane may take that terminal.
    return anchored == anchorsTerminal;
  };
  // before[i][j]: the panes up to i can lie in order with pane i on j;
  // after[i][j]: the panes from i on can, with pane i on j.
  std::vector<std::vector<bool>> before(n, std::vector<bool>(m, false)), after(n, std::vector<bool>(m, false));
  for (std::size_t i = 0; i < n; ++i) {
    bool earlier = i == 0;
    for (std::size_t j = 0; j < m; ++j) {
      before[i][j] = earlier && may(i, j);
      // Updated after the cell is set, so pane i must stand strictly behind pane i - 1 and two
      // panes never share a terminal.
      if (i > 0 && before[i - 1][j]) earlier = true;
    }
  }
  for (std::size_t i = n; i-- > 0;) {
    bool later = i == n - 1;
    for (std::size_t j = m; j-- > 0;) {
      after[i][j] = later && may(i, j);
      if (i + 1 < n && after[i + 1][j]) later = true;
    }
  }

  for (std::size_t i = 0; i < n; ++i) {
    std::optional<std::size_t> only;
    bool several = false;
    for (std::size_t j = 0; j < m; ++j) {
      // With the list zsh 10, node 20, zsh 30 and the panes zsh, node, the first pane could stand
      // on either zsh by name, but `after` rules out the last one, so its owner is 10. A lone zsh
      // pane would fit both and stay undecided.
      if (!before[i][j] || !after[i][j]) continue;
      several = several || only.has_value();
      only = j;
    }
    if (!only) return PaneOrderFit{.fits = false, .owners = std::vector<std::optional<std::int32_t>>(n)};
    if (!several) fit.owners[order[i]] = list[*only].pid;
  }
  fit.fits = true;
  return fit;
}

}  // namespace gp
