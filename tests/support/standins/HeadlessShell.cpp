/*
 * Changes plain fields where a shell would draw. Both ways of opening set their flags before
 * calling `onOpen_`, so the callback already sees the new state.
 */
#include "tests/support/standins/HeadlessShell.h"

#include "app/core/PublishedSessions.h"

namespace gp {

void HeadlessShell::togglePopover() {
  if (popoverShown_) {
    popoverShown_ = false;
    return;
  }
  popoverShown_ = true;
  if (onOpen_) onOpen_();
}

void HeadlessShell::showMainWindow(MainTab tab) {
  tab_ = tab;
  mainShown_ = true;
  parked_ = false;
  if (onOpen_) onOpen_();
}

void HeadlessShell::rebuildUIWholesale() {
  ++rebuilds_;
  popoverShown_ = false;
  // The main window comes back on the settings tab when it was shown.
  if (isMainWindowShown()) {
    tab_ = MainTab::settings;
  } else {
    // A parked window counts as not shown, so a rebuild closes it and clears its parked flag too.
    closeMainWindow();
  }
}

void HeadlessShell::updateButton(const std::vector<SessionRow>& rows) {
  buttonCounts_.clear();
  for (const SessionRow& row : rows) ++buttonCounts_[row.status];
}

void HeadlessShell::tick() {
  const std::vector<SessionRow>& rows = sessions_.rows();
  for (const SessionRow& row : rows) {
    if (row.status == SessionStatus::working) {
      // One step per tick, however many rows are working; without a working row the counts stay as
      // they were.
      ++spinnerIndex_;
      updateButton(rows);
      return;
    }
  }
}

void HeadlessShell::renderRows(const std::vector<SessionRow>& rows,
                               const std::optional<UsageSnapshot>& usage) {
  rendered_ = rows;
  renderedUsage_ = usage;
}

}  // namespace gp
