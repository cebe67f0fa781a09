#pragma once
// The session popover that opens from the status item. A left click (or the
// "open" hot key) toggles it; a right click offers the item's menu, which a
// desktop's tray shows too (some on a left click, never activating the
// item): show the sessions (the popover, at the item), open the main
// window, its Settings, and quit.
// It never hangs from the status button itself: an invisible anchor panel
// goes beside the item's panel on the screen holding the pointer (under the
// menu-bar band for a top panel, on the work area's edge for a bottom or
// side one), at the button's place along that panel, and while the popover
// is open its window's near side is pinned there every 1/60 s. While
// open, a press in another application closes it and Return, keypad Enter
// and the up and down arrows typed into it move and choose the list's
// selection; keys typed into any other window of ours pass untouched. Every
// placement step goes to the placement log. Main thread only.
//
// Opening takes the keyboard focus (Escape closes, the keys above reach the
// list), noting the desktop's active window first. A close while the popover
// still holds the keyboard gives it back to that window: another
// application's is raised again (our main window does not take it), one of
// ours becomes key again. A close after a press that put the focus
// elsewhere (another window took it, or the press was inside the popover,
// whose action decides) leaves it there, and our main window does not take
// it either. A click on the status item toggles for any time between its press
// and release: the press of a click that closes the popover (it is a press
// outside it) makes the release that follows toggle nothing, and a press
// made before the popover opened never closes it.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/core/model/MainTab.h"
#include "app/core/model/SessionRow.h"
#include "app/core/model/UsageSnapshot.h"
#include "app/shell/MenuBands.h"
#include "app/shell/MenuPopover.h"
#include "app/shell/PopoverAnchor.h"
#include "app/shell/PopoverLog.h"
#include "app/shell/PopoverPlacement.h"
#include "platform/foundation/LoopHandle.h"
#include "platform/foundation/WeakPtr.h"
#include "platform/system/Subscription.h"
#include "platform/system/Workspace.h"
#include "platform/ui/Popover.h"

namespace gp {

class Application;
class StatusItem;

class StatusPopover final : public PopoverDelegate {
 public:
  static constexpr double kClampInterval = 1.0 / 60;
  // A close this soon after a press was that press's doing.
  static constexpr double kPressCloses = 0.3;
  // How long after such a press its release may still come (a slow click,
  // and the tray's message after it).
  static constexpr double kReleaseWithin = 1.5;

  // What opening reads and asks of the rest of the app.
  struct Hooks {
    // A refresh, the usage snapshot read again and a probe when it is old.
    std::function<void()> willShow;
    // The published rows as they are, and the snapshot.
    std::function<std::vector<SessionRow>()> rows;
    std::function<std::optional<UsageSnapshot>()> usage;
    // The active-terminal token ("" when there is none).
    std::function<std::string()> focusToken;
    // Whether a display shows a full-screen Space now.
    std::function<bool(std::uint32_t displayId)> isFullscreenSpace;
    // The main window on a tab, and quitting: the item menu's other entries.
    std::function<void(MainTab)> showMainWindow;
    std::function<void()> quit;
    // The desktop's window with the keyboard, and bringing one forward with
    // it; none leaves the focus to the window server.
    std::function<std::optional<ActiveWindow>()> activeWindow;
    std::function<void(std::uint32_t window)> giveFocusTo;
  };

  StatusPopover(Application& app, const PopoverLog& log, Hooks hooks);
  ~StatusPopover() override;
  StatusPopover(const StatusPopover&) = delete;
  StatusPopover& operator=(const StatusPopover&) = delete;

  // The status item the popover opens from; none aborts every toggle.
  // The item the popover opens from; its right-click menu comes from here.
  void setStatusItem(std::shared_ptr<StatusItem> item);
  // The content; replaced only when the windows are rebuilt.
  void setController(std::shared_ptr<MenuPopoverController> controller);
  MenuPopoverController& controller() const { return *controller_; }

  void toggle();
  // Opens the popover unless it shows (the item menu's first entry).
  void show();
  // Asks the popover to close; closing tears down what opening set up.
  void close() { popover_.performClose(); }
  // Asks the popover to close, giving the keyboard back to no window: what
  // comes next (a jump) puts it where it goes.
  void closeLeavingFocus();
  bool isShown() const { return popover_.isShown(); }
  // Called at the start of every refresh.
  void sampleMenuBands();
  // The band the popover's top edge goes under on a screen.
  double band(const Screen& screen) const;

  Popover& popover() { return popover_; }
  PopoverAnchor* anchor() const { return anchor_.get(); }
  const MenuBands& menuBands() const { return bands_; }

  // PopoverDelegate
  void popoverWillClose() override;
  void popoverDidClose() override;

 private:
  void showItemMenu();
  std::shared_ptr<Menu> itemMenu();
  void open();
  void pinFocusedTerminal(const std::vector<SessionRow>& rows);
  std::optional<Screen> placeAnchor(std::size_t rowCount);
  // Where the popover hangs on a screen, from the item's panel edge.
  popoverplacement::Hang hangOn(const Screen& screen) const;
  void showBesideAnchor();
  void clampOnce(const Screen& screen);
  void startClampTimer();
  void installMonitors();
  bool isReleaseOfClosingPress();
  PopoverAnchor& ensureAnchor();

  Application& app_;
  const PopoverLog& log_;
  Hooks hooks_;
  Popover popover_;
  std::shared_ptr<MenuPopoverController> controller_;
  std::shared_ptr<StatusItem> item_;
  std::unique_ptr<PopoverAnchor> anchor_;
  MenuBands bands_;
  popoverplacement::Hang hang_;
  LoopHandle clampTimer_;
  Subscription clickMonitor_;
  Subscription keyMonitor_;
  double openedAt_ = 0;
  // The application was not active before opening: it took the focus.
  bool tookFocus_ = false;
  // The desktop's active window before opening.
  std::optional<ActiveWindow> returnTo_;
  bool leaveFocus_ = false;  // the close under way gives the keyboard back to no window
  // The press (its media time) that the last close followed, if one did.
  std::optional<double> closingPress_;
  WeakPtrFactory<StatusPopover> weak_{this};  // last: dies before the members its callbacks use
};

}  // namespace gp
