/*
 * Holds a window's state and mirrors it to the window server. Setters for what the server needs
 * end in syncServer(), which sends a complete snapshot, while title bar and background changes go
 * to the frame view. The content view sits inside the frame view, and replacing it drops the
 * layout guide tied to the old one. The flag appeared_ pairs a content view controller's appear
 * and disappear calls. Pop-ups and context menus are turned into screen positions and handed to
 * the application.
 */
#include "platform/ui/Window.h"

#include <algorithm>

#include "platform/foundation/ThreadChecks.h"
#include "platform/ui/Application.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/LayoutGuide.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MenuItem.h"
#include "platform/ui/Panel.h"
#include "platform/ui/TitlebarView.h"
#include "platform/ui/ToolTipController.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/WindowAnimations.h"
#include "platform/ui/WindowFrameView.h"
#include "platform/ui/WindowServer.h"

namespace gp {

namespace {
constexpr DynamicColor kWindowBackground{Color::white(0.96), Color::white(0.16)};
}

Window::Window(Application& app, const Rect& contentRect, WindowStyleMask style)
    : ViewHost(app.hostServices()),
      app_(app),
      style_(style),
      background_(kWindowBackground),
      animations_(std::make_unique<WindowAnimations>(*this)) {
  // The frame comes first because the content view's size is derived from it below.
  frame_ = frameRectForContentRect(contentRect.standardized());
  frameView_ = std::make_shared<WindowFrameView>(*this);
  setRootView(frameView_);
  frameView_->styleDidChange();
  frameView_->backgroundDidChange();
  content_ = std::make_shared<View>();
  frameView_->setContentView(content_);
  placeFrameView();
  // Rect::ofSize leaves out the screen origin, since the content is placed relative to the frame's
  // own corner.
  content_->setFrame(contentRectForFrameRect(Rect::ofSize(frame_.size)));
  ViewHost::setAppearance(app.effectiveAppearance());
  setApplicationActive(app.isActive());
  syncKeyFlag();
  // The server learns the kind of window as it is made (how it keeps its pixels may depend on it).
  ServerWindowState made;
  made.style = style_;
  // When no number comes back, number_ stays 0, and the server calls made for this window
  // elsewhere test for that and are skipped.
  if (auto n = app.server().createWindow(made)) number_ = *n;
  // Creation passed only the style; this sends the rest. During construction virtual calls and the
  // Panel cast see a plain Window, so a subclass's role, panel flag and key answer can reach the
  // server only through a later syncServer().
  syncServer();
  app_.addWindow(this);
}

Window::~Window() {
  // Running animations go with the window without calling their completions.
  app_.removeWindow(this);
  if (number_) app_.server().destroyWindow(number_);
}

void Window::setTitle(std::string title) {
  if (title == title_) return;
  title_ = std::move(title);
  // The frame view may have no title bar view, hence the test here and in the setters below.
  if (auto* bar = frameView_->titlebarView()) bar->setNeedsDisplay();
  syncServer();
}

void Window::setTitleVisibility(TitleVisibility v) {
  titleVisibility_ = v;
  if (auto* bar = frameView_->titlebarView()) bar->setNeedsDisplay();
}

void Window::setTitlebarAppearsTransparent(bool on) {
  titlebarTransparent_ = on;
  if (auto* bar = frameView_->titlebarView()) bar->setNeedsDisplay();
}

void Window::setBackgroundColor(DynamicColor color) {
  background_ = color;
  frameView_->backgroundDidChange();
}

void Window::setLevel(WindowLevel level) {
  if (level == level_) return;
  level_ = level;
  syncServer();
}

void Window::setCollectionBehavior(CollectionBehavior behavior) {
  collection_ = behavior;
  syncServer();
}

void Window::setAlphaValue(double alpha) {
  // A running fade would overwrite the new value at its next step, so it is ended first. The fade
  // itself goes through setAlphaInternal(), which must not cancel it.
  animations_->cancelAlpha();
  setAlphaInternal(alpha);
}

void Window::setAlphaInternal(double alpha) {
  // Clamping before the comparison means that 1.5 on a window already at 1 sends nothing to the
  // server.
  alpha = std::clamp(alpha, 0.0, 1.0);
  if (alpha == alpha_) return;
  alpha_ = alpha;
  syncServer();
}

void Window::setWindowAppearance(std::optional<Appearance> appearance) {
  ownAppearance_ = appearance;
  notifyAppearance();
}

void Window::notifyAppearance() { ViewHost::setAppearance(ownAppearance_.value_or(app_.effectiveAppearance())); }

void Window::setContentView(std::shared_ptr<View> view) {
  GP_CHECK_OWNER(thread_);
  // Null is replaced by an empty view, so content_ can be used elsewhere without a test.
  if (!view) view = std::make_shared<View>();
  if (view == content_) return;
  // The guide's constraints refer to the old content view. It is removed here and made afresh by
  // the next contentLayoutGuide() call, so callers must not keep the earlier reference.
  if (layoutGuide_ && content_) content_->removeLayoutGuide(layoutGuide_.get());
  layoutGuide_.reset();
  layoutGuideTop_.reset();
  content_ = view;
  // The window places its content by setting a frame, so that frame has to be turned into
  // constraints.
  content_->setTranslatesAutoresizingMaskIntoConstraints(true);
  frameView_->setContentView(content_);
  content_->setFrame(contentRectForFrameRect(Rect::ofSize(frame_.size)));
  content_->setNeedsLayout();
}

void Window::setContentViewController(std::shared_ptr<ViewController> controller) {
  if (controller == controller_) return;
  bool showing = isVisible() && controller_;
  // Runs while controller_ is still the outgoing one, so that one gets the disappear calls.
  if (showing) controllerDidDisappear();
  controller_ = std::move(controller);
  // Clearing the controller leaves its view in place as the content view.
  if (!controller_) return;
  setContentView(controller_->sharedView());
  appeared_ = false;
  if (isVisible()) controllerWillAppear();
}

void Window::controllerWillAppear() {
  if (!controller_ || appeared_) return;
  // Set before updateIfNeeded() so that didLayout() passes a layout made there on to the
  // controller, between viewWillAppear and viewDidAppear. It also makes a repeated call do
  // nothing.
  appeared_ = true;
  controller_->viewWillAppear();
  updateIfNeeded();
  controller_->viewDidAppear();
}

void Window::didLayout() {
  // The controller hears of every pass while its view is on show; the pass
  // that readies a window for showing comes before viewWillAppear.
  if (controller_ && appeared_ && controller_->isViewLoaded()) controller_->viewDidLayout();
}

void Window::controllerDidDisappear() {
  if (!controller_ || !appeared_) return;
  appeared_ = false;
  controller_->viewWillDisappear();
  controller_->viewDidDisappear();
}

LayoutGuide& Window::contentLayoutGuide() {
  if (!layoutGuide_) {
    layoutGuide_ = std::make_shared<LayoutGuide>();
    layoutGuide_->identifier = "window.contentLayoutGuide";
    content_->addLayoutGuide(layoutGuide_);
    // The guide is the content area minus the title bar strip that a
    // full-size content view runs under.
    layoutGuideTop_ = layoutGuide_->topAnchor().equalTo(content_->topAnchor(), titlebarInset());
    // Three edges follow the content view exactly; only the top one carries an offset, so it alone
    // is also kept in a member.
    LayoutConstraint::activate({
        layoutGuide_->leadingAnchor().equalTo(content_->leadingAnchor()),
        layoutGuide_->trailingAnchor().equalTo(content_->trailingAnchor()),
        layoutGuide_->bottomAnchor().equalTo(content_->bottomAnchor()),
        layoutGuideTop_,
    });
  }
  return *layoutGuide_;
}

void Window::showContextMenu(std::shared_ptr<Menu> menu, const Event& e, View&) {
  if (!menu) return;
  // With the frame's origin at (100, 200), an event at (10, 20) opens the menu at (110, 220).
  app_.popUpMenu(std::move(menu), convertPointToScreen(e.locationInHost), appearance());
}

void Window::presentPopUp(PopUpRequest request) {
  auto menu = std::make_shared<Menu>();
  // The items' actions share one callback, which lives as long as any of them. They hold the
  // source view weakly, so a choice made after the view has gone is dropped and the menu does not
  // keep the view alive.
  auto choose = std::make_shared<std::function<void(int)>>(std::move(request.choose));
  std::weak_ptr<View> source = request.source;
  for (size_t i = 0; i < request.items.size(); ++i) {
    const PopUpItem& item = request.items[i];
    if (item.separator) {
      menu->addItem(MenuItem::separator());
      continue;
    }
    // Separators count towards the index: for A, separator, B, choosing B reports 2, its place in
    // the request.
    int index = static_cast<int>(i);
    auto mi = std::make_shared<MenuItem>(item.title, [choose, source, index](MenuItem&) {
      if (*choose && !source.expired()) (*choose)(index);
    });
    mi->setEnabled(item.enabled);
    mi->setState(item.checked ? MenuItem::State::On : MenuItem::State::Off);
    menu->addItem(mi);
  }
  // The frame's origin is the fallback when the source view no longer exists; otherwise the
  // anchor's top-left corner is used.
  Point at = frame_.origin;
  if (auto view = source.lock()) {
    Rect r = view->convertRectTo(request.anchor, nullptr);
    at = convertPointToScreen({r.minX(), r.maxY()});
  }
  app_.popUpMenu(std::move(menu), at, appearance());
}

void Window::activateForClick() {
  // Activation and key status are decided separately, so a nonactivating panel can become key
  // without bringing the application forward.
  if (!hasStyle(windowstyle::kNonactivatingPanel)) app_.activate();
  if (canBecomeKey()) makeKeyWindow();
}

void Window::noResponderFor(const Event& e) {
  if (e.type == EventType::KeyDown && e.keyCode == keycode::kEscape) cancelOperation();
}

void Window::syncKeyFlag() { ViewHost::setKey(isKeyWindow()); }

// Only a window that can become key has a first press that merely makes it
// key; the others (status items, toasts, menus) take every press.
bool Window::firstPressOnlyActivates() const { return canBecomeKey(); }

void Window::syncServer() {
  ServerWindowState state;
  state.title = title_;
  auto primary = Screen::primary(app_.server());
  // The frame is measured upwards from the primary screen's bottom edge, so the conversion needs
  // that screen's height; 0 is passed when there is no primary screen.
  state.bounds = toServerRect(frame_, primary ? primary->frame().height() : 0);
  state.layer = level_;
  state.alpha = alpha_;
  state.orderedIn = isVisible();
  // A minimised window is sent as not ordered in but minimised. One that is ordered out, or hidden
  // by deactivation without being minimised, has both flags false.
  state.minimized = orderedIn_ && minimized_;
  state.allSpaces = (collection_ & collection::kCanJoinAllSpaces) != 0;
  state.role = serverRole();
  state.style = style_;
  state.collection = collection_;
  state.panel = dynamic_cast<const Panel*>(this) != nullptr;
  state.canBecomeKey = canBecomeKey();
  state.ignoresMouse = ignoresMouse_;
  state.opaque = opaque_;
  state.shadow = shadow_;
  state.minSize = {minSize_.width, minSize_.height};
  if (number_) app_.server().updateWindow(number_, state);
}

void Window::contentsDidChange() {
  if (number_) app_.server().windowNeedsDisplay(number_);
}

void Window::cursorDidChange(CursorKind kind) {
  if (number_) app_.server().setWindowCursor(number_, kind);
}

void Window::toolTipDidChange() { app_.toolTips().toolTipDidChange(*this); }

}  // namespace gp
