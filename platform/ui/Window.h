#pragma once
// A window of ours: a view host with a frame on screen, a style (title bar,
// close and minimise buttons, resizing), a level in the stacking order, an
// alpha, a background and a shadow. It takes its place in the window
// server's list as soon as it exists (so it has a number at once) and shows
// there while ordered in. Key and main status are kept by the application.
//
// Coordinates: frame() is in screen coordinates (origin at the primary
// screen's bottom-left, y up). The window's own coordinates, which events
// and the root view use, start at the frame's bottom-left corner. The root
// view is a frame view that draws the background and title bar; the
// content view sits inside it. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TimedTransition.h"
#include "platform/ui/ViewHost.h"
#include "platform/ui/WindowServer.h"
#include "platform/ui/WindowStyle.h"

namespace gp {

class Application;
class LayoutGuide;
class ViewController;
class WindowDelegate;
class WindowAnimations;
class WindowFrameView;
class LayoutConstraint;

class Window : public ViewHost {
 public:
  static constexpr double kTitlebarHeight = 28;

  // `contentRect` is where the content goes, in screen coordinates.
  Window(Application& app, const Rect& contentRect, WindowStyleMask style);
  ~Window() override;

  Application& application() const { return app_; }
  // The window server's number; 0 only when the server refused the window.
  uint32_t windowNumber() const { return number_; }

  // ---- Style (Window.cpp) ----
  WindowStyleMask styleMask() const { return style_; }
  bool hasStyle(WindowStyleMask bits) const { return (style_ & bits) == bits && bits != 0; }
  const std::string& title() const { return title_; }
  void setTitle(std::string title);
  TitleVisibility titleVisibility() const { return titleVisibility_; }
  void setTitleVisibility(TitleVisibility v);
  bool titlebarAppearsTransparent() const { return titlebarTransparent_; }
  void setTitlebarAppearsTransparent(bool on);
  bool isMovableByWindowBackground() const { return movableByBackground_; }
  void setMovableByWindowBackground(bool on) { movableByBackground_ = on; }
  bool isOpaque() const { return opaque_; }
  void setOpaque(bool on) {
    opaque_ = on;
    syncServer();
  }
  DynamicColor backgroundColor() const { return background_; }
  void setBackgroundColor(DynamicColor color);
  bool hasShadow() const { return shadow_; }
  void setHasShadow(bool on) {
    shadow_ = on;
    syncServer();
  }
  bool ignoresMouseEvents() const { return ignoresMouse_; }
  void setIgnoresMouseEvents(bool on) {
    ignoresMouse_ = on;
    syncServer();
  }
  bool hidesOnDeactivate() const { return hidesOnDeactivate_; }
  void setHidesOnDeactivate(bool on) { hidesOnDeactivate_ = on; }
  WindowLevel level() const { return level_; }
  void setLevel(WindowLevel level);
  CollectionBehavior collectionBehavior() const { return collection_; }
  void setCollectionBehavior(CollectionBehavior behavior);
  double alphaValue() const { return alpha_; }
  void setAlphaValue(double alpha);
  // The window's own appearance; none follows the application's.
  void setWindowAppearance(std::optional<Appearance> appearance);

  // ---- Geometry (WindowGeometry.cpp) ----
  Rect frame() const { return frame_; }
  void setFrame(const Rect& frame, bool display = true);
  void setFrameOrigin(Point origin) { setFrame({origin, frame_.size}); }
  // Resizes the frame so the content area gets `size`, keeping the top edge.
  void setContentSize(Size size);
  Rect contentRectForFrameRect(const Rect& frame) const;
  Rect frameRectForContentRect(const Rect& content) const;
  // The content area not covered by the title bar, in window coordinates.
  Rect contentLayoutRect() const;
  // A guide on the content view over contentLayoutRect(), for constraints.
  LayoutGuide& contentLayoutGuide();
  Size minSize() const { return minSize_; }
  // The smallest frame the user can resize the window to.
  void setMinSize(Size size) {
    minSize_ = size;
    syncServer();
  }
  // The desktop's window manager changed the window's size for the user (a
  // drag of its grip that the manager ran, or the manager's own resize): the
  // delegate hears windowDidEndLiveResize, as after the window's own drag.
  void desktopDidResizeForUser();
  // Centres the window in the visible frame of its screen (else the main screen).
  void center();
  // The screen that holds most of the window.
  std::optional<Screen> screen() const;
  Point convertPointToScreen(Point p) const { return p + frame_.origin; }
  Point convertPointFromScreen(Point p) const { return p - frame_.origin; }
  Rect convertRectToScreen(const Rect& r) const { return r.offsetBy(frame_.origin.x, frame_.origin.y); }
  Rect convertRectFromScreen(const Rect& r) const { return r.offsetBy(-frame_.origin.x, -frame_.origin.y); }
  // The pointer in window coordinates, read from the window server.
  Point mouseLocationOutsideOfEventStream() const;

  // ---- Content (Window.cpp) ----
  View* contentView() const { return content_.get(); }
  const std::shared_ptr<View>& sharedContentView() const { return content_; }
  void setContentView(std::shared_ptr<View> view);
  ViewController* contentViewController() const { return controller_.get(); }
  // Makes the controller's view the content view; the window keeps the controller.
  void setContentViewController(std::shared_ptr<ViewController> controller);
  WindowFrameView& frameView() const { return *frameView_; }
  // Lays out and draws now.
  void display() { updateIfNeeded(); }

  // ---- Ordering, key and main (WindowOrdering.cpp) ----
  // Ordered in, not minimised and not hidden while the application is inactive.
  bool isVisible() const { return orderedIn_ && !minimized_ && !hiddenForDeactivation_; }
  bool isOrderedIn() const { return orderedIn_; }
  void orderFront();
  // The same here: our windows come forward whether or not we are active.
  void orderFrontRegardless() { orderFront(); }
  void orderBack();
  void orderOut();
  // Directly above or below the window with that number (0: all of its
  // level); Out orders the window out.
  void orderWindow(WindowOrderingMode mode, uint32_t relativeTo);
  void makeKeyWindow();
  void makeKeyAndOrderFront();
  void makeMainWindow();
  bool isKeyWindow() const;
  bool isMainWindow() const;
  // Titled windows can become key and main; subclasses decide otherwise.
  virtual bool canBecomeKey() const;
  virtual bool canBecomeMain() const;

  // ---- Closing and minimising (WindowOrdering.cpp) ----
  // Asks the delegate; closes when it agrees. Does nothing without a close button.
  void performClose();
  // Orders out for good: the delegate hears windowWillClose first.
  void close();
  bool isClosed() const { return closed_; }
  // The minimise button and command; overrides may do something else.
  virtual void performMinimize();
  virtual void minimize();
  void unminimize();
  bool isMinimized() const { return minimized_; }
  // Escape reached the window unhandled; panels close themselves here.
  virtual void cancelOperation() {}
  void setDelegate(WindowDelegate* delegate) { delegate_ = delegate; }
  WindowDelegate* delegate() const { return delegate_; }

  // ---- Animation (WindowAnimation.cpp) ----
  // Moves or fades the window over time; completion runs when it ends or
  // another change of the same property replaces it.
  void animateFrame(const Rect& frame, TransitionTiming timing = {}, std::function<void()> completion = {});
  void animateAlpha(double alpha, TransitionTiming timing = {}, std::function<void()> completion = {});
  bool isAnimating() const;
  // What a picture taken at media time t shows.
  Rect presentationFrame(double t) const;
  double presentationAlpha(double t) const;

  // ---- ViewHost ----
  void showContextMenu(std::shared_ptr<Menu> menu, const Event& e, View& view) override;
  void presentPopUp(PopUpRequest request) override;
  bool firstPressOnlyActivates() const override;

 protected:
  void activateForClick() override;
  // Keeps the host's key flag in step with key status.
  void syncKeyFlag();
  void noResponderFor(const Event& e) override;
  void didLayout() override;
  void contentsDidChange() override;
  void cursorDidChange(CursorKind kind) override;
  void toolTipDidChange() override;
  // Hooks for panels and popovers.
  virtual void didOrderIn() {}
  virtual void didOrderOut() {}
  // What the window server shows this window as.
  virtual ServerWindowRole serverRole() const { return ServerWindowRole::Window; }
  // Sends the window's state to the window server again (after a change
  // that a subclass's answers depend on).
  void syncServer();

 private:
  friend class Application;
  friend class WindowAnimations;
  friend class WindowFrameView;

  double titlebarInset() const;
  void placeFrameView();
  void setFrameInternal(const Rect& frame, bool fromAnimation);
  void setAlphaInternal(double alpha);
  void setOrderedIn(bool in);
  void setHiddenForDeactivation(bool hidden);
  void notifyAppearance();
  void controllerWillAppear();
  void controllerDidDisappear();

  Application& app_;
  uint32_t number_ = 0;
  WindowStyleMask style_;
  std::string title_;
  TitleVisibility titleVisibility_ = TitleVisibility::Visible;
  bool titlebarTransparent_ = false;
  bool movableByBackground_ = false;
  bool opaque_ = true;
  DynamicColor background_;
  bool shadow_ = true;
  bool ignoresMouse_ = false;
  bool hidesOnDeactivate_ = false;
  WindowLevel level_ = windowlevel::kNormal;
  CollectionBehavior collection_ = collection::kDefault;
  double alpha_ = 1;
  std::optional<Appearance> ownAppearance_;

  Rect frame_;
  Size minSize_;
  std::shared_ptr<WindowFrameView> frameView_;
  std::shared_ptr<View> content_;
  std::shared_ptr<ViewController> controller_;
  std::shared_ptr<LayoutGuide> layoutGuide_;
  std::shared_ptr<LayoutConstraint> layoutGuideTop_;

  bool orderedIn_ = false;
  bool minimized_ = false;
  bool hiddenForDeactivation_ = false;
  bool closed_ = false;
  bool appeared_ = false;
  WindowDelegate* delegate_ = nullptr;
  std::unique_ptr<WindowAnimations> animations_;
};

}  // namespace gp
