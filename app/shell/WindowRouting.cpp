/*
 * Passes rows and user actions between the popover, the main window and the app core. The main
 * window is made on the first request to show it and kept until a rebuild. The popover's "open"
 * buttons go through closingFirst() and end in showMainWindow(), which loads fresh rows before the
 * window appears. The constructor wires nothing, so wirePopover() has to be called for the first
 * controller and again after each swap.
 */
#include "app/shell/WindowRouting.h"

#include "app/shell/MenuPopover.h"
#include "app/shell/StatusPopover.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"

namespace gp {

WindowRouting::WindowRouting(Application& app, ListModel& model, StatusPopover& popover, ShellActions& actions,
                             Core core, ContentFactory content, MainWindowFactory mainWindow)
    : app_(app), model_(model), popover_(popover), actions_(actions), core_(std::move(core)),
      content_(std::move(content)), makeMainWindow_(std::move(mainWindow)) {}

// Done before any member is destroyed, so a callback fired while the main window goes away no
// longer reaches the routing.
WindowRouting::~WindowRouting() { weak_.invalidateWeakPtrs(); }

void WindowRouting::renderRows(const std::vector<SessionRow>& shown, const std::optional<UsageSnapshot>& usage) {
  // A window that does not show is reloaded when it next shows.
  if (main_ && main_->isShown()) main_->reload(shown, usage);
  if (popover_.isShown()) popover_.controller().reload(shown, usage);
}

std::function<void()> WindowRouting::closingFirst(std::function<void(WindowRouting&)> fn) {
  return weak_.bind([fn = std::move(fn)](WindowRouting& r) {
    r.popover_.close();
    fn(r);
  });
}

void WindowRouting::wirePopover() {
  MenuPopoverController& c = popover_.controller();
  c.onJump = weak_.bind([](WindowRouting& r, const SessionRow& row) {
    r.popover_.close();
    r.actions_.focus(row);
  });
  c.onOpenWindow = closingFirst([](WindowRouting& r) { r.showMainWindow(MainTab::sessions); });
  c.onOpenStats = closingFirst([](WindowRouting& r) { r.showMainWindow(MainTab::stats); });
  c.onOpenRecent = closingFirst([](WindowRouting& r) { r.showMainWindow(MainTab::recent); });
  c.onOpenSettings = closingFirst([](WindowRouting& r) { r.showMainWindow(MainTab::settings); });
  c.onFixPermission = closingFirst([](WindowRouting& r) {
    if (r.core_.presentAccessibilityPrompt) r.core_.presentAccessibilityPrompt();
  });
}

void WindowRouting::showMainWindow(MainTab tab) {
  // Kept even when no window gets made, so that mainWindowTab() still has an answer.
  requestedTab_ = tab;
  if (!main_ && makeMainWindow_) {
    main_ = makeMainWindow_(model_);
    if (main_) {
      main_->onJump = weak_.bind([](WindowRouting& r, const SessionRow& row) { r.actions_.focus(row); });
      main_->onOpenProject = weak_.bind(
          [](WindowRouting& r, const std::string& path) { return r.actions_.openProject(path); });
      // A restored window takes the whole path again on its present tab, and so gets fresh rows
      // and the on-screen check.
      main_->onRestored = weak_.bind([](WindowRouting& r) { r.showMainWindow(r.mainWindowTab()); });
      main_->onRebindHotKey =
          weak_.bind([](WindowRouting& r, HotKeyAction action, const std::optional<HotKeyCombo>& combo) {
            if (r.core_.rebindHotKey) r.core_.rebindHotKey(action, combo);
          });
    }
  }
  if (!main_) return;
  if (core_.windowWillShow) core_.windowWillShow();
  // renderRows() skips a window that does not show, so its rows may be old by now.
  main_->reload(core_.rows ? core_.rows() : std::vector<SessionRow>{}, core_.usage ? core_.usage() : std::nullopt);
  main_->showTab(tab);
  if (main_->isParked()) {
    if (Window* w = main_->window(); w && w->windowNumber() > 0) actions_.switchToSpace(w->windowNumber());
  }
  main_->showWindow();
  ensureWindowOnScreen();
  app_.activate(true);
}

void WindowRouting::ensureWindowOnScreen() {
  Window* w = main_ ? main_->window() : nullptr;
  if (!w) return;
  // Any overlap with one screen's visible frame is enough to leave the window where the user put
  // it.
  for (const Screen& s : app_.screens())
    if (w->frame().intersects(s.visibleFrame())) return;
  w->center();
}

void WindowRouting::rebuildUIWholesale() {
  // Read before the reset below, after which the answer would be false.
  const bool wasShown = isMainWindowShown();
  if (main_) main_->closeForRebuild();
  main_.reset();
  popover_.close();
  popover_.setController(content_());
  wirePopover();
  if (wasShown) showMainWindow(MainTab::settings);
}

void WindowRouting::quit() { app_.terminate(); }

}  // namespace gp
