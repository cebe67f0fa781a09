#pragma once
// The controller of the popover's content: the compact usage header, the
// session list, the hidden-projects bar and the footer whose buttons lead
// into the main window's tabs (plus the warning button while jumping lacks
// the accessibility permission), and the resize grip. It owns no session
// logic: list events and buttons go to the callbacks its owner sets, and it
// computes its own preferred size (width from the settings; height from the
// header, the list cap and the hidden bar, never above what the screen
// holds). Make it with create(): its views' callbacks hold it weakly.
// Main thread only.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/core/model/SessionRow.h"
#include "app/core/model/UsageSnapshot.h"
#include "app/shell/SessionListLinks.h"
#include "app/shell/SessionListView.h"
#include "platform/foundation/WeakPtr.h"
#include "platform/ui/ViewController.h"

namespace gp {

class Accessibility;
class Application;
class HeaderStatsView;
class HiddenBar;
class ListModel;
class PopoverFooter;
class ResizeGrip;
class WidgetContext;

class MenuPopoverController : public ViewController {
 public:
  // What the popover's height adds to the header and the list cap.
  static constexpr double kChrome = 64;
  // A shown hidden bar (30 points) with its gaps.
  static constexpr double kBarAllowance = 40;
  // Kept free below a screen's status bar.
  static constexpr double kScreenMargin = 12;

  static std::shared_ptr<MenuPopoverController> create(WidgetContext& ctx, Application& app, ListModel& model,
                                                       Accessibility& accessibility,
                                                       const SessionListLinks& lists = {});

  std::function<void(const SessionRow&)> onJump;
  std::function<void()> onOpenWindow, onOpenStats, onOpenRecent, onOpenSettings, onFixPermission;

  void loadView() override;
  void reload(const std::vector<SessionRow>& rows, const std::optional<UsageSnapshot>& usage);
  // The next pin scrolls to its row once.
  void prepareForShow() { listView_->resetScrollFollow(); }
  void focusSession(std::int32_t shellPid) { listView_->focusSession(shellPid); }
  void selectPrevSession() { listView_->moveKeyboardSelection(-1); }
  void selectNextSession() { listView_->moveKeyboardSelection(1); }
  void activateSelectedSession() { (void)listView_->activateKeyboardSelection(); }
  // Recomputes the preferred content size.
  void resize();

  double popoverWidth() const { return popoverWidth_; }
  SessionListView& listView() const { return *listView_; }

  MenuPopoverController(WidgetContext& ctx, Application& app, ListModel& model, Accessibility& accessibility);
  ~MenuPopoverController() override;

 private:
  void wire();
  void hideProject(const std::string& cwd, const std::string& folder);
  void gripBegan();
  void gripDragged(double dx, double dy);

  WidgetContext& ctx_;
  Application& app_;
  ListModel& model_;
  Accessibility& accessibility_;
  std::shared_ptr<HiddenBar> hiddenBar_;
  std::shared_ptr<HeaderStatsView> statsHeader_;
  std::shared_ptr<PopoverFooter> footer_;
  double popoverWidth_;
  std::shared_ptr<ResizeGrip> grip_;
  double dragBaseWidth_ = 0, dragBaseListCap_ = 0;
  // What the column was last laid out for: a refresh that changes none of it
  // leaves the open popover undrawn.
  std::optional<std::array<double, 4>> laidOutFor_;
  std::shared_ptr<SessionListView> listView_;
  WeakPtrFactory<MenuPopoverController> weak_{this};  // last: dies before the members its callbacks use
};

}  // namespace gp
