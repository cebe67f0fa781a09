/*
 * Joins the popover's views to the settings and to the owner's callbacks. The views are made in
 * the constructor, wired by create(), and put into a tree only when loadView() runs. Fresh data
 * comes in through reload(), while list changes, bar changes and grip drags report back through
 * callbacks; these paths end in resize(), which works out the preferred size and asks for a layout
 * when something in it changed.
 */
#include "app/shell/MenuPopover.h"

#include <algorithm>

#include "app/settings/AppSettings.h"
#include "app/shell/MenuPopoverView.h"
#include "app/shell/PopoverFooter.h"
#include "app/shell/ResizeGrip.h"
#include "app/widgets/HeaderStatsView.h"
#include "app/widgets/HiddenBar.h"
#include "app/widgets/WidgetContext.h"
#include "platform/system/Accessibility.h"
#include "platform/ui/Application.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/Window.h"

namespace gp {

std::shared_ptr<MenuPopoverController> MenuPopoverController::create(WidgetContext& ctx, Application& app,
                                                                     ListModel& model, Accessibility& accessibility,
                                                                     const SessionListLinks& lists) {
  auto controller = std::make_shared<MenuPopoverController>(ctx, app, model, accessibility);
  lists.applyTo(*controller->listView_);
  // Runs after applyTo(), so the list's onJump, onLayoutChange and onHide are the ones set in
  // wire().
  controller->wire();
  return controller;
}

MenuPopoverController::MenuPopoverController(WidgetContext& ctx, Application& app, ListModel& model,
                                             Accessibility& accessibility)
    : ctx_(ctx), app_(app), model_(model), accessibility_(accessibility),
      hiddenBar_(std::make_shared<HiddenBar>(ctx)),
      statsHeader_(std::make_shared<HeaderStatsView>(ctx, true)),
      footer_(std::make_shared<PopoverFooter>(ctx)),
      popoverWidth_(ctx.settings().popoverWidth()),
      grip_(std::make_shared<ResizeGrip>()),
      listView_(std::make_shared<SessionListView>(ctx, model)) {
  hiddenBar_->layer()->name = "hiddenBar";
  statsHeader_->layer()->name = "header";
  listView_->layer()->name = "list";
}

// The header only forward-declares HiddenBar and so states the allowance as a plain number; this
// stops the build if the bar's height changes without it.
static_assert(MenuPopoverController::kBarAllowance == HiddenBar::barHeight + 10);

MenuPopoverController::~MenuPopoverController() = default;

void MenuPopoverController::wire() {
  // Every callback holds the controller weakly and does nothing once it is gone.
  listView_->onJump = weak_.bind([](MenuPopoverController& c, const SessionRow& row) {
    if (c.onJump) c.onJump(row);
  });
  listView_->onLayoutChange = weak_.bind([](MenuPopoverController& c) { c.resize(); });
  listView_->onHide = weak_.bind(
      [](MenuPopoverController& c, const std::string& cwd, const std::string& folder) { c.hideProject(cwd, folder); });
  hiddenBar_->onOpenHidden = weak_.bind([](MenuPopoverController& c) {
    if (c.onOpenSettings) c.onOpenSettings();
  });
  hiddenBar_->onUndo =
      weak_.bind([](MenuPopoverController& c, const std::string& cwd) { c.ctx_.settings().unhide(cwd); });
  hiddenBar_->onHeightChange = weak_.bind([](MenuPopoverController& c) { c.resize(); });
  // Takes a pointer to the member, not the callback's present value, so the owner may set or
  // replace a callback after create(). One left empty makes its button do nothing.
  auto forward = [this](std::function<void()> MenuPopoverController::*callback) {
    return weak_.bind([callback](MenuPopoverController& c) {
      if (c.*callback) (c.*callback)();
    });
  };
  footer_->onFixPermission = forward(&MenuPopoverController::onFixPermission);
  footer_->onOpenWindow = forward(&MenuPopoverController::onOpenWindow);
  footer_->onOpenStats = forward(&MenuPopoverController::onOpenStats);
  footer_->onOpenRecent = forward(&MenuPopoverController::onOpenRecent);
  footer_->onOpenSettings = forward(&MenuPopoverController::onOpenSettings);
  grip_->onBegin = weak_.bind([](MenuPopoverController& c) { c.gripBegan(); });
  grip_->onDrag = weak_.bind([](MenuPopoverController& c, double dx, double dy) { c.gripDragged(dx, dy); });
}

void MenuPopoverController::hideProject(const std::string& cwd, const std::string& folder) {
  // The hint on where hidden projects come back shows with the first hide only.
  AppSettings& s = ctx_.settings();
  // Read before the flag is set on the next line; read afterwards it would be true even for the
  // first hide, and the hint would not show.
  const bool seen = s.hasSeenHideOnboarding();
  s.setHasSeenHideOnboarding(true);
  s.hide(cwd);
  hiddenBar_->showUndo(folder, cwd, !seen);
}

void MenuPopoverController::loadView() {
  // Hands over the same view objects the constructor made and wire() connected, so their callbacks
  // and any state they already hold carry into the tree.
  setView(std::make_shared<MenuPopoverView>(ctx_, popoverWidth_, statsHeader_, listView_, hiddenBar_, footer_, grip_));
}

void MenuPopoverController::reload(const std::vector<SessionRow>& rows, const std::optional<UsageSnapshot>& usage) {
  (void)view();
  statsHeader_->update(rows, usage);
  // Asked again on each reload, so a permission granted or withdrawn meanwhile shows in the footer
  // at the next one.
  footer_->setWarningShown(!accessibility_.isTrusted(false));
  listView_->reload(rows);
  hiddenBar_->update(static_cast<int>(ctx_.settings().hiddenCwds().size()));
  // Last, because it reads the header's height and whether the bar is hidden, both of which the
  // updates above may change.
  resize();
}

void MenuPopoverController::resize() {
  const AppSettings& s = ctx_.settings();
  const double header = statsHeader_->intrinsicContentSize().height;
  const double bar = hiddenBar_->isHidden() ? 0 : kBarAllowance;
  // With a header of 50 and a list cap of 300 this gives 414, or 454 when the hidden bar shows.
  const double desired = header + kChrome + s.popoverListCap() + bar;
  std::optional<Screen> screen;
  if (isViewLoaded()) {
    if (auto* window = dynamic_cast<Window*>(view().host())) screen = window->screen();
  }
  // Before the view sits in a window, the main screen sets the limit; with no screen at all the
  // height stays as desired.
  if (!screen) screen = app_.mainScreen();
  double height = desired;
  if (screen) height = std::min(height, screen->frame().size.height - app_.statusBar().thickness() - kScreenMargin);
  setPreferredContentSize({popoverWidth_, height});
  // The header and bar are compared too: when the screen limits the height, a taller header leaves
  // the total unchanged but still moves the list.
  const std::array<double, 4> key{popoverWidth_, height, header, bar};
  // Nothing is recorded before the view is loaded, so the first call after loading asks for a
  // layout.
  if (isViewLoaded() && laidOutFor_ != key) {
    laidOutFor_ = key;
    view().setNeedsLayout();
  }
}

// Remembers the sizes at the start of the drag. gripDragged() adds its offsets to these, not to
// the current size, so they count from the start: from 360, offsets of 20 and then 30 end at 390,
// not 410.
void MenuPopoverController::gripBegan() {
  dragBaseWidth_ = popoverWidth_;
  dragBaseListCap_ = ctx_.settings().popoverListCap();
}

void MenuPopoverController::gripDragged(double dx, double dy) {
  AppSettings& s = ctx_.settings();
  popoverWidth_ = AppSettings::popoverWidthRange.clamp(dragBaseWidth_ + dx);
  s.setPopoverWidth(popoverWidth_);
  s.setPopoverListCap(dragBaseListCap_ + dy);
  // Takes the list cap back from the settings, so the height follows the value they hold after the
  // write above.
  resize();
}

}  // namespace gp
