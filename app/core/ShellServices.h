#pragma once
// What the app core asks of the application shell (status item, popover,
// main window, session list). The shell lives on a higher floor and
// implements this; the program's entry wires the two. Main thread only.
#include <optional>
#include <vector>

#include "app/core/model/MainTab.h"
#include "app/core/model/SessionRow.h"
#include "app/core/model/UsageSnapshot.h"

namespace gp {

class ShellServices {
 public:
  virtual ~ShellServices() = default;

  // Start-up: the status item and the popover with its callbacks.
  virtual void install() = 0;

  // The status button's action and the `open` hot key: closes the popover
  // when shown, else refreshes and shows it.
  virtual void togglePopover() = 0;
  // Shows the main window on a tab (creating it on first use).
  virtual void showMainWindow(MainTab tab) = 0;

  virtual bool isPopoverShown() const = 0;
  // The main window exists, is visible and is not parked.
  virtual bool isMainWindowShown() const = 0;
  // Hidden by being made transparent instead of closed.
  virtual bool isMainWindowParked() const = 0;
  virtual MainTab mainWindowTab() const = 0;

  // The theme or the language changed: rebuilds the popover and main window.
  virtual void rebuildUIWholesale() = 0;

  // Called at the start of every refresh.
  virtual void sampleMenuBands() = 0;
  // Redraws the status capsule from the published rows.
  virtual void updateButton(const std::vector<SessionRow>& rows) = 0;
  // The 0.1 s animation timer.
  virtual void tick(const std::vector<SessionRow>& rows) = 0;
  // Shows the rows (with the "checking" overlay applied) in the lists and
  // reloads the windows that are shown.
  virtual void renderRows(const std::vector<SessionRow>& rows,
                          const std::optional<UsageSnapshot>& usage) = 0;
};

}  // namespace gp
