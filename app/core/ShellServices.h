#pragma once
// What the app core asks of the application shell (status item, popover,
// main window, session list). The shell lives on a higher floor and
// implements this over the ShellLinks it is built with; the program's entry
// wires the two. Main thread only.
//
// As a publish observer (PublishPipeline's `capsule` step), published(rows)
// redraws the status capsule from the published rows. The lists are drawn by
// renderRows(), the last step of every publish.
#include <cstdint>
#include <optional>
#include <vector>

#include "app/core/model/MainTab.h"
#include "app/core/model/SessionRow.h"
#include "app/core/model/UsageSnapshot.h"
#include "app/core/PublishObserver.h"

namespace gp {

class ShellServices : public PublishObserver {
 public:
  // Start-up: the status item and the popover with its callbacks.
  virtual void install() = 0;

  // The status button's action and the `open` hot key: closes the popover
  // when shown, else asks CoreRequests::windowWillShow() and shows it.
  virtual void togglePopover() = 0;
  // Shows the main window on a tab (creating it on first use).
  virtual void showMainWindow(MainTab tab) = 0;

  virtual bool isPopoverShown() const = 0;
  // A jump is about to raise a window: closes the popover, when shown,
  // leaving the keyboard to that raise (giving it back to the window that had
  // it first would race the jump's own raise on desktops that carry raises
  // out of order).
  virtual void closePopoverForJump() {
    if (isPopoverShown()) togglePopover();
  }
  // The main window exists, is visible and is not parked.
  virtual bool isMainWindowShown() const = 0;
  // Hidden by being made transparent instead of closed.
  virtual bool isMainWindowParked() const = 0;
  virtual MainTab mainWindowTab() const = 0;
  // The user clicked into that shell's terminal: pins its session's row in
  // the main window (when it exists) and in the popover (when shown).
  virtual void focusSession(std::int32_t shellPid) = 0;

  // The theme or the language changed: rebuilds the popover and main window.
  virtual void rebuildUIWholesale() = 0;

  // Called at the start of every refresh request.
  virtual void sampleMenuBands() = 0;
  // The 0.1 s animation timer: advances the capsule's pulse while a
  // published row is "working".
  virtual void tick() = 0;
  // Whether the capsule's pulse is seen at all. A program with no display
  // shows its status item nowhere: the timer then never runs, instead of
  // waking the app ten times a second for pictures nobody looks at.
  virtual bool pulseIsSeen() const { return true; }
  // The lists: the published rows with the list overlays laid over (the list
  // model already holds them), and the usage snapshot; reloads whichever of
  // the popover and the main window is shown. The last hop of a publish
  // (AppController::renderLists calls it); in the program AppShell, through
  // WindowRouting::renderRows.
  virtual void renderRows(const std::vector<SessionRow>& shown,
                          const std::optional<UsageSnapshot>& usage) = 0;
};

}  // namespace gp
