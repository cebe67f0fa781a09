#pragma once
// Content shown next to a rectangle of a view, in a borderless window of
// its own stacked just above that view's window. A transient popover closes
// when the user presses anywhere outside it (in our windows or another
// application's); a semitransient one only for presses in our windows. The
// content comes from a view controller whose preferred size the popover
// follows. Main thread only.
#include <functional>
#include <memory>
#include <optional>

#include "platform/foundation/WeakPtr.h"
#include "platform/graphics/Appearance.h"
#include "platform/graphics/Geometry.h"
#include "platform/system/Subscription.h"
#include "platform/ui/WindowStyle.h"

namespace gp {

class Application;
struct Event;
class Panel;
class View;
class ViewController;
class Window;

enum class PopoverBehavior { ApplicationDefined, Transient };

class PopoverDelegate {
 public:
  virtual ~PopoverDelegate() = default;
  virtual void popoverWillShow() {}
  virtual void popoverDidShow() {}
  // Asked by performClose() and by outside presses; false keeps it open.
  virtual bool popoverShouldClose() { return true; }
  virtual void popoverWillClose() {}
  virtual void popoverDidClose() {}
};

class Popover {
 public:
  static constexpr double kFadeDuration = 0.15;

  explicit Popover(Application& app);
  ~Popover();
  Popover(const Popover&) = delete;
  Popover& operator=(const Popover&) = delete;

  PopoverBehavior behavior() const { return behavior_; }
  void setBehavior(PopoverBehavior b) { behavior_ = b; }
  // Fades in when shown.
  bool animates() const { return animates_; }
  void setAnimates(bool on) { animates_ = on; }
  std::optional<Appearance> appearance() const { return appearance_; }
  void setAppearance(std::optional<Appearance> appearance);

  ViewController* contentViewController() const { return controller_.get(); }
  void setContentViewController(std::shared_ptr<ViewController> controller);
  // The controller's preferred size, unless set here.
  Size contentSize() const;
  void setContentSize(Size size);

  // Shows the popover beside `rect` (in `view`'s coordinates) on the
  // preferred edge, or on the opposite one when the screen has no room.
  // Shown again at the new place when already shown.
  void show(const Rect& rect, View& view, RectEdge preferredEdge);
  // Closes without asking.
  void close();
  // Asks the delegate first.
  void performClose();
  bool isShown() const { return shown_; }
  // The popover's window; made on the first show.
  Window* window() const;

  void setDelegate(PopoverDelegate* delegate) { delegate_ = delegate; }
  std::function<void()> onDidClose;

  // Where a popover of `size` goes beside `anchor` (screen coordinates),
  // kept inside `visibleFrame` when given. `edge` receives the edge used.
  static Rect frameFor(const Rect& anchor, Size size, RectEdge preferred, const std::optional<Rect>& visibleFrame,
                       RectEdge* edge = nullptr);

 private:
  void place();
  void installMonitors();
  void closeForOutsidePress(const Event& press);

  Application& app_;
  PopoverBehavior behavior_ = PopoverBehavior::ApplicationDefined;
  bool animates_ = true;
  std::optional<Appearance> appearance_;
  std::shared_ptr<ViewController> controller_;
  std::optional<Size> contentSize_;
  std::unique_ptr<Panel> window_;
  bool shown_ = false;
  double shownAt_ = 0;  // media time of the last show
  Rect anchor_;  // screen coordinates
  RectEdge preferred_ = RectEdge::MinY;
  std::weak_ptr<View> positioningView_;
  PopoverDelegate* delegate_ = nullptr;
  Subscription sizeObserver_;
  Subscription localMonitor_;
  Subscription globalMonitor_;
  WeakPtrFactory<Popover> weak_{this};  // last: dies before the members its callbacks use
};

}  // namespace gp
