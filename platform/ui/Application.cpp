/*
 * Holds the state shared by the program's windows and passes changes on to them and to the
 * delegate. Control runs from finishLaunching() into the nested main loop of run(), which ends
 * once terminate() sets its flag; meanwhile sendEvent() filters events by modal session. Setters
 * for appearance, button layout and icon theme store the new value, then walk the window list.
 * Tooltips, status bar and colour panel are built on first request.
 */
#include "platform/ui/Application.h"

#include "platform/foundation/AllocatorTuning.h"
#include "platform/graphics/IconTheme.h"


#include "platform/ui/ApplicationDelegate.h"
#include "platform/ui/ColorPanel.h"
#include "platform/ui/DisplayCycle.h"
#include "platform/ui/DragImageWindow.h"
#include "platform/ui/DraggingSession.h"
#include "platform/ui/MenuWindow.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/ToolTipController.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowFrameView.h"
#include "platform/ui/WindowServer.h"

namespace gp {

void Application::giveBackDrawingMemory() {
  if (server().forgetDrawingCaches()) giveBackFreeHeap();
}

Application::Application(ApplicationServices services)
    : services_(services), cycle_(std::make_unique<DisplayCycle>(*services.loop, services.clock)) {}

Application::~Application() {
  // Parts that are windows go while the registry they report to still stands.
  toolTips_.reset();
  colorPanel_.reset();
  statusBar_.reset();
  menuWindow_.reset();
  retiredMenuWindows_.clear();
  drag_.reset();
  dragImage_.reset();
  retiredDragImages_.clear();
}

ViewHostServices Application::hostServices() {
  return ViewHostServices{services_.loop, &monitors_, services_.clock, cycle_.get(), &clipboard_};
}

void Application::finishLaunching() {
  if (launched_) return;
  // Set before the hooks run, so a delegate that calls run() or finishLaunching() from one doesn't
  // launch twice.
  launched_ = true;
  if (delegate_) delegate_->applicationWillFinishLaunching(*this);
  if (delegate_) delegate_->applicationDidFinishLaunching(*this);
}

void Application::run() {
  finishLaunching();
  // A hook may already have called terminate(); running_ was still false then, so no loop was
  // stopped and none may start now.
  if (terminated_) return;
  running_ = true;
  loop().runNested(LoopMode::Default, [this] { return terminated_; });
  running_ = false;
}

void Application::terminate() {
  if (terminated_) return;
  // A refusal changes nothing here, so a later call asks again.
  if (delegate_ && !delegate_->applicationShouldTerminate(*this)) return;
  if (delegate_) delegate_->applicationWillTerminate(*this);
  terminated_ = true;
  if (running_) loop().stopNested(LoopMode::Default);
}

void Application::reopen() {
  bool visible = false;
  for (Window* w : windows_)
    if (w->isVisible() && w->hasStyle(windowstyle::kTitled)) visible = true;
  if (delegate_) delegate_->applicationShouldHandleReopen(*this, visible);
}

void Application::setMayActivate(bool may) {
  mayActivate_ = may;
  if (!may && active_) deactivate();
}

void Application::setSystemAppearance(Appearance appearance) {
  if (appearance == systemAppearance_) return;
  systemAppearance_ = appearance;
  applyAppearanceToWindows();
}

void Application::setWindowButtonLayout(WindowButtonLayout layout) {
  // The requested layout is kept whole and the button is removed from a copy, so allowing
  // minimising again brings it back.
  buttonLayout_ = std::move(layout);
  WindowButtonLayout shown = buttonLayout_;
  if (!canMinimize_)
    for (auto* side : {&shown.left, &shown.right}) std::erase(*side, WindowButton::Minimize);
  if (shown == shownLayout_) return;
  shownLayout_ = std::move(shown);
  // Iterates over a copy, since a callback that opens or closes a window would change windows_
  // under the loop.
  auto all = windows_;
  for (Window* w : all) w->frameView().styleDidChange();
}

void Application::setWindowsCanMinimize(bool can) {
  canMinimize_ = can;
  setWindowButtonLayout(buttonLayout_);
}

void Application::setAppearance(std::optional<Appearance> appearance) {
  if (appearance == appearance_) return;
  appearance_ = appearance;
  applyAppearanceToWindows();
}

void Application::setIconTheme(std::shared_ptr<IconTheme> theme) {
  iconTheme_ = std::move(theme);
  redrawEveryView();
}

void Application::setIconThemeName(const std::optional<std::string>& name) {
  if (!iconTheme_) return;
  const uint64_t before = iconTheme_->generation();
  iconTheme_->setThemeName(name);
  // The generation tells whether the name really switched the theme; an unchanged one needs no
  // redraw.
  if (iconTheme_->generation() != before) redrawEveryView();
}

void Application::redrawEveryView() {
  // A std::function captured by reference lets the lambda call itself to reach nested subviews.
  std::function<void(View&)> mark = [&mark](View& v) {
    v.setNeedsDisplay();
    for (const auto& child : v.subviews()) mark(*child);
  };
  for (Window* w : windows_)
    if (w->contentView()) mark(*w->contentView());
}

void Application::applyAppearanceToWindows() {
  auto all = windows_;
  for (Window* w : all) w->notifyAppearance();
  if (delegate_) delegate_->applicationDidChangeAppearance(*this);
}

std::vector<Screen> Application::screens() const { return Screen::all(server()); }

std::optional<Screen> Application::mainScreen() const {
  // A key window that is on no screen falls through to the primary one.
  if (key_)
    if (auto s = key_->screen()) return s;
  return Screen::primary(server());
}

Point Application::mouseLocation() const { return toPoint(server().pointerLocation()); }

void Application::sendEvent(Window& window, const Event& e) {
  // During a modal session events for other windows are dropped, except for the open menu's, which
  // could otherwise not be used from the modal window.
  if (Window* modal = modalWindow(); modal && modal != &window && &window != menuWindow_.get()) return;
  window.syncKeyFlag();
  // Events nest when a handler runs a modal loop, so the outer one is put back afterwards instead
  // of null. The pointer is borrowed from the caller and cleared or replaced when this call ends.
  const Event* outer = current_;
  current_ = &e;
  window.ViewHost::sendEvent(e);
  current_ = outer;
}

void Application::setDraggingSession(std::unique_ptr<DraggingSession> session) { drag_ = std::move(session); }

void Application::endDraggingSession() { drag_.reset(); }

ToolTipController& Application::toolTips() {
  if (!toolTips_) toolTips_ = std::make_unique<ToolTipController>(*this);
  return *toolTips_;
}

StatusBar& Application::statusBar() {
  if (!statusBar_) statusBar_ = std::make_unique<StatusBar>(*this);
  return *statusBar_;
}

ColorPanel& Application::sharedColorPanel() {
  if (!colorPanel_) colorPanel_ = std::make_unique<ColorPanel>(*this);
  return *colorPanel_;
}

}  // namespace gp
