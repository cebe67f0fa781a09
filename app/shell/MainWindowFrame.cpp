// The main window's life on screen: parking and coming back, the real close
// of a rebuild, the remembered frame and the height fitted to the tab.
#include "app/shell/MainWindowController.h"

#include <utility>

#include "app/shell/MainWindowHeight.h"
#include "app/shell/MainWindowView.h"
#include "app/shell/SessionListView.h"
#include "app/shell/TitleBarPlacement.h"
#include "app/widgets/WidgetContext.h"
#include "platform/ui/Application.h"

namespace gp {

bool MainWindowController::isShown() const {
  return !window_->isClosed() && window_->isVisible() && !parked_ && !minimized_;
}

void MainWindowController::panesDisappear() {
  if (settingsPane_) settingsPane_->paneDidDisappear();
  if (statsPane_) statsPane_->paneDidDisappear();
}

void MainWindowController::park() {
  // The Settings tab stops its timers whichever tab shows.
  panesDisappear();
  if (parked_ || window_->isClosed()) return;
  parked_ = true;
  window_->setAlphaValue(0);
  window_->setIgnoresMouseEvents(true);
  // The application that was active before gets the focus back.
  app_.deactivate();
}

void MainWindowController::minimize() {
  if (!app_.windowsCanMinimize()) return park();
  panesDisappear();
  if (parked_ || minimized_ || window_->isClosed()) return;
  minimized_ = true;
  // The desktop moves the focus on; its taskbar keeps the entry.
  window_->minimizeForReal();
}

void MainWindowController::windowDidUnminimize(Window&) {
  // Restored by the desktop: shown again through the routing, with fresh rows.
  if (minimized_ && onRestored) onRestored();
}

bool MainWindowController::windowShouldClose(Window&) {
  park();
  return false;
}

void MainWindowController::showWindow() {
  if (window_->isClosed()) return;
  if (std::exchange(minimized_, false)) window_->unminimize();
  if (parked_) {
    parked_ = false;
    window_->setAlphaValue(1);
    window_->setIgnoresMouseEvents(false);
  }
  keepInWorkArea();
  window_->makeKeyAndOrderFront();
  // A tab chosen while parked fits its height now.
  adjustWindowHeight();
  giveBackMemorySoon();
}

void MainWindowController::keepInWorkArea() {
  if (window_->isClosed()) return;
  std::optional<Screen> screen = window_->screen();
  if (!screen) {
    // On no screen (a remembered frame of a screen gone): centred first.
    window_->center();
    screen = app_.mainScreen();
  }
  if (!screen) return;
  const Rect frame = window_->frame();
  const Rect kept = titlebarplacement::keptInside(frame, screen->visibleFrame(), kMinHeight);
  if (kept != frame) window_->setFrame(kept, true);
}

void MainWindowController::closeForRebuild() {
  panesDisappear();
  window_->setDelegate(nullptr);
  window_->close();
}

void MainWindowController::persistFrame() {
  if (window_->isClosed() || !window_->isVisible() || parked_) return;
  // A frame whose title bar no work area holds would open out of reach.
  std::vector<Rect> areas;
  for (const Screen& s : app_.screens()) areas.push_back(s.visibleFrame());
  if (!titlebarplacement::titleBarInside(window_->frame(), areas, Window::kTitlebarHeight)) return;
  ctx_.settings().setMainWindowFrame(window_->frame());
}

void MainWindowController::windowDidResize(Window&) {
  if (ctx_.settings().mainWindowUserSized()) persistFrame();
}

void MainWindowController::windowDidEndLiveResize(Window&) {
  // From the first manual resize on, the user's height holds on every tab.
  // A manager's resize reports every step: the flag is written once.
  if (!ctx_.settings().mainWindowUserSized()) ctx_.settings().setMainWindowUserSized(true);
  persistFrame();
}

void MainWindowController::adjustWindowHeight() {
  if (ctx_.settings().mainWindowUserSized() || window_->isClosed() || !window_->isVisible() || parked_) return;
  view_->layoutSubtreeIfNeeded();
  HeightFit fit;
  fit.sessionsTab = currentTab_ == MainTab::sessions;
  fit.content = view_->bounds().size.height;
  fit.listHeight = listView_->bounds().size.height;
  fit.listContent = listView_->contentHeight();
  fit.listEmpty = listView_->isEmpty();
  if (auto screen = app_.mainScreen()) fit.screenVisibleHeight = screen->visibleFrame().size.height;
  const std::optional<double> target = fittedContentHeight(fit);
  if (!target) return;
  const Rect frame = window_->frame();
  const double height = frame.size.height - fit.content + *target;
  window_->setFrame(Rect::make(frame.origin.x, frame.maxY() - height, frame.size.width, height), true);
}

}  // namespace gp
