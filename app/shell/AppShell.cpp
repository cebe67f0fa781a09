/*
 * Wires the status item, its capsule, the popover and the window routing together, then mostly
 * passes calls on to them. Construction only connects the parts through callbacks; install()
 * creates the status item and hands it to the capsule and the popover before the routing wires the
 * popover. Popover content comes from makeContent(), which install() calls and the routing can
 * call through the factory it is given.
 */
#include "app/shell/AppShell.h"

#include "app/core/FocusToken.h"
#include "app/shell/MenuPopover.h"
#include "app/widgets/WidgetContext.h"
#include "platform/ui/Application.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/StatusItem.h"
#include "platform/system/Workspace.h"

namespace gp {

namespace {
StatusPopover::Hooks popoverHooks(const AppShell::Parts& parts, std::function<void(MainTab)> showMainWindow,
                                  std::function<void()> quit) {
  StatusPopover::Hooks hooks;
  hooks.willShow = parts.core.windowWillShow;
  hooks.rows = parts.core.rows;
  hooks.usage = parts.core.usage;
  if (!parts.dataDir.empty())
    hooks.focusToken = [dataDir = parts.dataDir] { return readFocusToken(dataDir); };
  // The capture refers to the actions object itself, not to the local parts, so the actions must
  // outlive the popover that keeps this hook.
  hooks.isFullscreenSpace = [&actions = parts.actions](std::uint32_t display) {
    return actions.isFullscreenSpace(display);
  };
  hooks.showMainWindow = std::move(showMainWindow);
  hooks.quit = std::move(quit);
  if (Workspace* workspace = parts.workspace) {
    hooks.activeWindow = [workspace] { return workspace->activeWindow(); };
    hooks.giveFocusTo = [workspace](std::uint32_t window) { (void)workspace->raiseWindow(window); };
  }
  return hooks;
}
}  // namespace

// The initialisers depend on the order the members are declared in: the popover takes the log, and
// the routing takes the popover. The popover's callbacks name routing_ before it is constructed,
// so they must not run until construction is over.
AppShell::AppShell(Parts parts)
    : app_(parts.app), widgets_(parts.widgets), model_(parts.model), accessibility_(parts.accessibility),
      lists_(parts.lists), log_(parts.dataDir, parts.wall, parts.calendar),
      popover_(parts.app, log_, popoverHooks(parts,
                                                      [this](MainTab tab) {
                                                        popover_.close();
                                                        routing_.showMainWindow(tab);
                                                      },
                                                      [this] { routing_.quit(); })),
      routing_(parts.app, parts.model, popover_, parts.actions, parts.core, [this] { return makeContent(); },
               std::move(parts.mainWindow)),
      capsule_(parts.widgets.settings()) {}

AppShell::~AppShell() = default;

std::shared_ptr<MenuPopoverController> AppShell::makeContent() {
  return MenuPopoverController::create(widgets_, app_, model_, accessibility_, lists_);
}

void AppShell::install() {
  // A second call changes nothing, so there is one status item per shell.
  if (item_) return;
  item_ = app_.statusBar().statusItem(StatusItem::kVariableLength);
  StatusBarButton* button = item_->button();
  // Stands in until published rows give the button a capsule picture; drawing that clears the
  // title.
  button->setTitle("…");
  button->sendActionOn(maskOf({EventType::LeftMouseUp, EventType::RightMouseUp}));
  button->setAction([this](StatusBarButton&) { togglePopover(); });
  capsule_.attach(button);
  popover_.setStatusItem(item_);
  popover_.setController(makeContent());
  routing_.wirePopover();
}

void AppShell::focusSession(std::int32_t shellPid) {
  // The main window may not exist yet, and the popover is asked only while it is shown; when both
  // are there, both focus the session.
  if (MainWindowPort* main = routing_.mainWindow()) main->focusSession(shellPid);
  if (popover_.isShown()) popover_.controller().focusSession(shellPid);
}

}  // namespace gp
