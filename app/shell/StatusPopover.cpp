#include "app/shell/StatusPopover.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "app/core/FocusToken.h"
#include "app/settings/Localization.h"
#include "app/settings/RectText.h"
#include "app/shell/PopoverPlacement.h"
#include "platform/ui/Application.h"
#include "platform/ui/Event.h"
#include "platform/ui/Menu.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/StatusItem.h"
#include "platform/ui/Window.h"

namespace gp {

namespace pp = popoverplacement;

namespace {
// Whether `outer` holds all of `inner` (to half a point, as the clamp keeps it).
bool holds(const Rect& outer, const Rect& inner) {
  const double t = pp::kClampTolerance;
  return inner.minX() >= outer.minX() - t && inner.maxX() <= outer.maxX() + t && inner.minY() >= outer.minY() - t &&
         inner.maxY() <= outer.maxY() + t;
}
}  // namespace

StatusPopover::StatusPopover(Application& app, const PopoverLog& log, Hooks hooks)
    : app_(app), log_(log), hooks_(std::move(hooks)), popover_(app) {
  popover_.setBehavior(PopoverBehavior::Transient);
  popover_.setAnimates(false);
  popover_.setDelegate(this);
}

StatusPopover::~StatusPopover() {
  weak_.invalidateWeakPtrs();
  popover_.setDelegate(nullptr);
  clampTimer_.invalidate();
}

void StatusPopover::setController(std::shared_ptr<MenuPopoverController> controller) {
  controller_ = std::move(controller);
  popover_.setContentViewController(controller_);
}

PopoverAnchor& StatusPopover::ensureAnchor() {
  if (!anchor_) anchor_ = std::make_unique<PopoverAnchor>(app_);
  return *anchor_;
}

void StatusPopover::toggle() {
  const Event* event = app_.currentEvent();
  if (event && event->type == EventType::RightMouseUp) {
    showItemMenu();
    return;
  }
  if (popover_.isShown()) {
    log_.log("toggle → close (was shown)");
    popover_.performClose();
    return;
  }
  if (isReleaseOfClosingPress()) {
    log_.log("toggle → stays closed (its press closed it)");
    return;
  }
  if (!item_ || !item_->button()) {
    log_.log("toggle ABORTED — no status button");
    return;
  }
  open();
}

void StatusPopover::show() {
  if (popover_.isShown()) return;
  if (!item_ || !item_->button()) {
    log_.log("show ABORTED — no status button");
    return;
  }
  open();
}

bool StatusPopover::isReleaseOfClosingPress() {
  const std::optional<double> closing = std::exchange(closingPress_, std::nullopt);
  const Event* event = app_.currentEvent();
  // A hot key toggles whatever happened before; a click is the release of
  // the latest press, and when that press closed the popover it is done.
  if (!closing || !event || event->type != EventType::LeftMouseUp) return false;
  return app_.lastPointerPress() == *closing && app_.clock().now() - *closing < kReleaseWithin;
}

void StatusPopover::setStatusItem(std::shared_ptr<StatusItem> item) {
  if (item_) item_->setContextMenuSource({});
  item_ = std::move(item);
  if (!item_) return;
  // Gone, this popover offers no menu (the bound call's default).
  item_->setContextMenuSource(weak_.bind([](StatusPopover& popover) { return popover.itemMenu(); }));
}

std::shared_ptr<Menu> StatusPopover::itemMenu() {
  auto menu = std::make_shared<Menu>();
  // A choice runs once the menu is gone, so the popover it opens keeps the
  // keyboard; the tray's host already noted where the item was clicked.
  menu->addItem(L("显示会话", "Show Sessions"), weak_.bind([](StatusPopover& popover, MenuItem&) {
    popover.app_.loop().async(popover.weak_.bind([](StatusPopover& p) { p.show(); }));
  }));
  auto tab = [this](MainTab t) {
    return weak_.bind([t](StatusPopover& popover, MenuItem&) {
      if (popover.hooks_.showMainWindow) popover.hooks_.showMainWindow(t);
    });
  };
  menu->addItem(L("打开主界面", "Open Home"), tab(MainTab::sessions));
  menu->addItem(L("设置…", "Settings…"), tab(MainTab::settings));
  menu->addItem(MenuItem::separator());
  menu->addItem(L("退出 Glimmerpod", "Quit Glimmerpod"), weak_.bind([](StatusPopover& popover, MenuItem&) {
    if (popover.hooks_.quit) popover.hooks_.quit();
  }));
  return menu;
}

void StatusPopover::showItemMenu() {
  if (!item_ || !item_->button()) return;
  // Attached only while the click runs it, so the next left click toggles again.
  item_->setMenu(item_->contextMenu());
  item_->button()->performClick();
  item_->setMenu(nullptr);
}

void StatusPopover::open() {
  if (hooks_.willShow) hooks_.willShow();
  const std::vector<SessionRow> rows = hooks_.rows ? hooks_.rows() : std::vector<SessionRow>{};
  controller_->prepareForShow();
  controller_->reload(rows, hooks_.usage ? hooks_.usage() : std::nullopt);
  pinFocusedTerminal(rows);
  popover_.setAppearance(app_.appearance());
  std::optional<Screen> screen = placeAnchor(rows.size());
  showBesideAnchor();

  Window* window = popover_.window();
  if (window) {
    if (!screen) screen = window->screen();
    if (screen) {
      clampOnce(*screen);
      // The frame the window has now: whole on its screen and its work area, or not.
      const Rect frame = window->frame();
      const Rect area = screen->visibleFrame();
      char line[256];
      std::snprintf(line, sizeof line, "after clamp win=%s onScreen=%d inWorkArea=%d", rectToText(frame).c_str(),
                    holds(screen->frame(), frame) ? 1 : 0, holds(area, frame) ? 1 : 0);
      log_.log(line);
      startClampTimer();
    }
    // The keyboard comes to the popover, so Escape closes it instead of
    // reaching the terminal that had the focus.
    leaveFocus_ = false;
    returnTo_ = hooks_.activeWindow ? hooks_.activeWindow() : std::nullopt;
    // The desktop may have given one of our windows the keyboard before its
    // word of that reached us: that window is where it goes back, and the
    // application stays active.
    const bool oursHadIt = returnTo_ && returnTo_->ownerPid == app_.server().ownPid();
    tookFocus_ = !app_.isActive() && !oursHadIt;
    if (returnTo_)
      log_.log("keyboard taken from window " + std::to_string(returnTo_->number) + " of process " +
               std::to_string(returnTo_->ownerPid));
    window->makeKeyWindow();
    app_.activate();
  }
  openedAt_ = app_.clock().now();
  installMonitors();
}

void StatusPopover::pinFocusedTerminal(const std::vector<SessionRow>& rows) {
  if (!hooks_.focusToken) return;
  auto pid = focusedShellPid(hooks_.focusToken());
  if (!pid) return;
  if (std::any_of(rows.begin(), rows.end(), [&](const SessionRow& r) { return r.shellPid == *pid; }))
    controller_->focusSession(*pid);
}

double StatusPopover::band(const Screen& screen) const {
  std::optional<MenuBands::Button> button;
  if (item_ && item_->button()) {
    const Window& w = item_->window();
    auto own = w.screen();
    button = MenuBands::Button{w.frame(), own ? std::optional(own->displayId()) : std::nullopt};
  }
  const bool onButtonScreen = button && button->screen == screen.displayId();
  const bool fullscreen = !onButtonScreen && hooks_.isFullscreenSpace && hooks_.isFullscreenSpace(screen.displayId());
  return bands_.band(screen, button, fullscreen);
}

pp::Hang StatusPopover::hangOn(const Screen& screen) const {
  std::optional<pp::ButtonPlace> place;
  if (item_ && item_->button()) {
    StatusBarButton& button = *item_->button();
    const Rect r = button.convertRectToScreen(button.bounds());
    place = pp::ButtonPlace{r.midX(), item_->window().screen(), r.midY(), item_->window().frame()};
  }
  const PanelEdge edge = item_ ? item_->panelEdge() : PanelEdge::Top;
  // Under a top panel the menu-bar bands say how far down (a bar that
  // hides, a full-screen Space); the other edges have only the work area.
  if (edge == PanelEdge::Top) return {edge, screen.frame().maxY() - band(screen), pp::anchorX(screen, place)};
  return pp::hangBeside(screen, edge, place);
}

std::optional<Screen> StatusPopover::placeAnchor(std::size_t rowCount) {
  std::optional<Screen> buttonScreen = item_->window().screen();
  std::optional<Screen> screen =
      pp::anchorScreen(app_.screens(), app_.mouseLocation(), buttonScreen, app_.mainScreen());
  char line[512];
  if (!screen) {
    std::snprintf(line, sizeof line, "open rows=%zu NO anchorScreen resolved", rowCount);
    log_.log(line);
    return std::nullopt;
  }
  hang_ = hangOn(*screen);
  PopoverAnchor& anchor = ensureAnchor();
  anchor.setFrame(pp::anchorFrame(hang_), false);
  anchor.orderFrontRegardless();
  // The band: how far the line is in from the screen's edge on that side.
  const Rect f = screen->frame();
  const double in = hang_.edge == PanelEdge::Top      ? f.maxY() - hang_.line
                    : hang_.edge == PanelEdge::Bottom ? hang_.line - f.minY()
                    : hang_.edge == PanelEdge::Left   ? hang_.line - f.minX()
                                                      : f.maxX() - hang_.line;
  std::snprintf(line, sizeof line,
                "open rows=%zu screen=%s anchorX=%.0f band=%.0f anchor=%s anchorVisible=%d size=%s edge=%s", rowCount,
                rectToText(f).c_str(), pp::anchorFrame(hang_).midX(), in, rectToText(anchor.frame()).c_str(),
                anchor.isVisible() ? 1 : 0, sizeToText(controller_->preferredContentSize()).c_str(),
                panelEdgeName(hang_.edge));
  log_.log(line);
  return screen;
}

void StatusPopover::showBesideAnchor() {
  PopoverAnchor& anchor = ensureAnchor();
  View& content = *anchor.contentView();
  const RectEdge side = pp::popoverSide(hang_.edge);
  popover_.show(content.bounds(), content, side);
  if (!popover_.isShown()) {
    log_.log("show did NOT take → retrying once");
    anchor.orderFrontRegardless();
    popover_.show(content.bounds(), content, side);
  }
  Window* window = popover_.window();
  char line[256];
  std::snprintf(line, sizeof line, "after show isShown=%d win=%s winVisible=%d", popover_.isShown() ? 1 : 0,
                rectToText(window ? window->frame() : Rect{}).c_str(), window && window->isVisible() ? 1 : 0);
  log_.log(line);
}

void StatusPopover::clampOnce(const Screen& screen) {
  Window* window = popover_.window();
  if (!window) return;
  if (auto moved = pp::clampedFrame(window->frame(), hangOn(screen), screen.visibleFrame()))
    window->setFrame(*moved, true);
}

void StatusPopover::startClampTimer() {
  clampTimer_.invalidate();
  clampTimer_ = app_.loop().addTimer(
      kClampInterval, true,
      weak_.bind([this] {
        if (!popover_.isShown() || !popover_.window()) return;
        if (auto screen = popover_.window()->screen()) clampOnce(*screen);
      }),
      LoopMode::Common);
}

void StatusPopover::installMonitors() {
  clickMonitor_ = app_.monitors().addGlobalMonitor(
      maskOf({EventType::LeftMouseDown, EventType::RightMouseDown}), weak_.bind([this](const Event& e) {
        // Read before it opened: the press of the click that opened it.
        if (!(e.timestamp > 0 && e.timestamp < openedAt_)) popover_.performClose();
      }));
  keyMonitor_ = app_.monitors().addLocalMonitor(
      maskOf(EventType::KeyDown), [this, weak = weak_.weakPtr()](const Event& e) -> std::optional<Event> {
        // Only keys typed into the popover: a search field or key recorder in
        // another window of ours keeps its Return and arrows.
        if (!weak || !popover_.isShown() || !popover_.window() || e.host != popover_.window()) return e;
        switch (e.keyCode) {
          case keycode::kReturn:
          case keycode::kKeypadEnter: controller_->activateSelectedSession(); return std::nullopt;
          case keycode::kDownArrow: controller_->selectNextSession(); return std::nullopt;
          case keycode::kUpArrow: controller_->selectPrevSession(); return std::nullopt;
          default: return e;
        }
      });
}

void StatusPopover::closeLeavingFocus() {
  if (!popover_.isShown()) return;
  leaveFocus_ = true;
  popover_.performClose();
}

void StatusPopover::popoverWillClose() {
  const std::optional<ActiveWindow> back = std::exchange(returnTo_, std::nullopt);
  if (std::exchange(leaveFocus_, false)) {
    log_.log("keyboard left to the jump");
    tookFocus_ = false;
    app_.resignActive();
    return;
  }
  Window* window = popover_.window();
  // Decided before the window goes, while ours would otherwise take the key
  // status and, the application being active, the keyboard with it. A press
  // on a panel may have made the desktop take the focus from every window
  // (and us inactive): the keyboard is still the popover's to give back.
  if (!back || !window || !window->isKeyWindow()) return;
  const pid_t own = app_.server().ownPid();
  if (back->ownerPid == own) return;  // our window had it: it becomes key again
  const double now = app_.clock().now();
  const double press = app_.lastPointerPress();
  const bool byPress = press > 0 && now - press < kPressCloses;
  const std::optional<ActiveWindow> active = hooks_.activeWindow ? hooks_.activeWindow() : std::nullopt;
  const bool takenElsewhere = active && active->ownerPid != own && !(*active == *back);
  const bool pressInside = byPress && window->frame().contains(app_.mouseLocation());
  if (takenElsewhere || pressInside) {
    // Wherever the focus goes now, it is not ours to move.
    log_.log(pressInside ? "keyboard left to the press inside"
                         : "keyboard left with window " + std::to_string(active->number));
    tookFocus_ = false;
    app_.resignActive();
    return;
  }
  if (back->number == 0) return;  // the window server's own way back (popoverDidClose)
  tookFocus_ = false;
  log_.log("keyboard given back to window " + std::to_string(back->number));
  app_.resignActive();
  if (hooks_.giveFocusTo) hooks_.giveFocusTo(back->number);
}

void StatusPopover::popoverDidClose() {
  log_.log("didClose");
  clickMonitor_.cancel();
  keyMonitor_.cancel();
  clampTimer_.invalidate();
  clampTimer_ = {};
  if (anchor_) anchor_->orderOut();
  const double now = app_.clock().now();
  bands_.holdAfterClose(now);
  const double press = app_.lastPointerPress();
  const bool byPress = press > 0 && now - press < kPressCloses;
  // A click inside the popover (a row, a tab button) is no click on the
  // status item: its release toggles nothing anyway.
  const bool inside = popover_.window() && popover_.window()->frame().contains(app_.mouseLocation());
  closingPress_ = byPress && !inside ? std::optional<double>(press) : std::nullopt;
  // A press put the focus where it went; otherwise (Escape, the hot key)
  // the window that had it before opening gets it back.
  if (std::exchange(tookFocus_, false) && !byPress && app_.isActive()) app_.deactivate();
}

void StatusPopover::sampleMenuBands() {
  bands_.sample(app_.screens(), app_.mouseLocation(), app_.clock().now(), popover_.isShown());
}

}  // namespace gp
