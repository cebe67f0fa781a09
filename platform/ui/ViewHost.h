#pragma once
// The root of a view tree: the part of a window that views see. It holds
// the root view, says where the tree sits on screen, at what scale it draws
// and in which appearance, keeps the first responder, routes events to views
// (hit testing, mouse tracking, key equivalents, gesture recognisers,
// tracking areas, cursor rectangles, tooltips) and takes part in the display
// cycle: when a view of its tree marks itself, the host asks the cycle for a
// turn, in which it updates constraints, lays out and displays once.
// Windows, panels and popovers build on it.
//
// Coordinates of the host: origin at the bottom-left corner of the root
// view, y growing upwards. Main thread only.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Clock.h"
#include "platform/foundation/LoopHandle.h"
#include "platform/foundation/MainLoop.h"
#include "platform/foundation/ThreadChecks.h"
#include "platform/foundation/WeakPtr.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/Event.h"
#include "platform/ui/PopUpRequest.h"
#include "platform/ui/Responder.h"

namespace gp {

class DisplayCycle;
class AnimationDamage;
class View;
class Menu;
class Renderer;
class EventMonitors;
class GestureRecognizer;
class TextClipboard;

struct ViewHostServices {
  MainLoop* loop = nullptr;           // the display cycle and tooltip delays; none: call updateIfNeeded()
  EventMonitors* monitors = nullptr;  // local monitors see every event sent here
  const MediaClock* clock = nullptr;  // media time for rendering; none: time 0
  DisplayCycle* cycle = nullptr;      // shared with other hosts; none: the host makes its own on `loop`
  TextClipboard* clipboard = nullptr;  // what text fields copy to; none: one of this process
};

struct ContextMenuRecord {
  std::shared_ptr<Menu> menu;
  Event event;
  std::weak_ptr<View> view;
};

class ViewHost : public Responder {
 public:
  explicit ViewHost(ViewHostServices services = {});
  ~ViewHost() override;
  ViewHost(const ViewHost&) = delete;
  ViewHost& operator=(const ViewHost&) = delete;

  const ViewHostServices& services() const { return services_; }
  // The cycle this host takes part in (its own or a shared one); none
  // without a main loop. Views add animations through its transactions.
  DisplayCycle* displayCycle() const { return cycle_; }

  // ---- The tree ----
  void setRootView(std::shared_ptr<View> root);
  View* rootView() const { return root_.get(); }
  Size contentSize() const;
  void setContentSize(Size size);

  // ---- Placement ----
  void setOriginOnScreen(Point origin) { origin_ = origin; }
  Point convertToScreen(Point p) const { return p + origin_; }
  Point convertFromScreen(Point p) const { return p - origin_; }
  double backingScale() const { return scale_; }
  void setBackingScale(double scale);
  Appearance appearance() const { return appearance_; }
  void setAppearance(Appearance appearance);
  bool isKey() const { return key_; }
  virtual void setKey(bool key);
  // Whether a left press into this host while it is not key only brings it
  // forward (reaching just the views that accept the first mouse). Hosts
  // that can never become key answer false so their presses always land.
  virtual bool firstPressOnlyActivates() const { return true; }
  bool isApplicationActive() const { return appActive_; }
  void setApplicationActive(bool active);

  // ---- Responders ----
  Responder* firstResponder() const { return firstResponder_; }
  // Asks the old one to resign and the new one to accept; false when either
  // refuses. Null makes the host itself the first responder.
  bool makeFirstResponder(Responder* responder);
  Responder* nextResponder() const override { return next_; }

  // ---- Events ----
  // Runs the local monitors, then routes the event to its view.
  void sendEvent(Event e);
  // The event being handled, if any.
  const Event* currentEvent() const { return current_; }
  // Where the pointer was last seen, in host coordinates.
  std::optional<Point> pointerLocation() const { return pointer_; }
  View* viewAt(Point locationInHost) const;
  // Whether a press is under way here (from its press to its release).
  bool isPressed() const { return pressed_; }
  // Ends the press under way without a release reaching any view, for a
  // press that something else took over (a drag session takes the rest of
  // it). Pointer feedback that waits for the release resumes, at
  // `locationInHost` when given (where the button went up).
  void endPress(std::optional<Point> locationInHost = std::nullopt);
  // The pointer left the host (its window went, or the display says the
  // pointer crossed out of it): every hover ends and no tooltip stays.
  // A press under way keeps its feedback until the release.
  void pointerLeft();

  // ---- Updates ----
  // Constraints, layout, display, tracking areas and cursor, now. The
  // display cycle calls it once per turn; tests and the presenter call it
  // to see the result at once.
  void updateIfNeeded();
  bool updatePending() const { return scheduled_; }
  // Nothing was marked since the last update: the tree is laid out and
  // displayed, so a frame that only carries animations on walks no view.
  bool isUpToDate() const { return !marked_ && trackedGeneration_ == geometryGeneration_; }
  // Image of the whole tree at media time t (now by the clock when unset).
  Image render(std::optional<double> t = {}, std::optional<double> scale = {});
  // The whole tree drawn over `target` at media time t by the caller's
  // renderer (a display that draws every frame keeps one). With
  // `onlyChanged`, only where the picture may differ from the last one drawn
  // here (animations that ran, began or ended since) is cleared and drawn:
  // for frames that only carry animations on. Returns the region drawn, in
  // target pixels (rows from the top); empty when nothing changed.
  Rect renderInto(Image& target, double t, const Renderer& renderer, bool onlyChanged = false);
  double mediaTime() const { return services_.clock ? services_.clock->now() : 0; }

  // ---- Pointer feedback ----
  CursorKind cursorAt(Point locationInHost);
  CursorKind currentCursor() const { return cursor_; }
  std::optional<std::string> toolTipAt(Point locationInHost) const;
  // The tooltip on show after the pointer rested on a view long enough. It
  // stays while the pointer moves within that view and goes when it leaves,
  // on a press, a scroll or a key; after a press it comes back only once the
  // pointer has left the view. No timer runs while no tooltip is pending.
  const std::optional<std::string>& visibleToolTip() const { return visibleToolTip_; }
  // Where the pointer was when the tooltip appeared, in host coordinates.
  std::optional<Point> toolTipLocation() const { return visibleToolTip_ ? pointer_ : std::nullopt; }
  bool toolTipPending() const { return toolTipTimer_.isValid(); }
  double toolTipDelay = 1.0;

  // ---- Menus (the windows' menus replace these) ----
  virtual void showContextMenu(std::shared_ptr<Menu> menu, const Event& e, View& view);
  const std::optional<ContextMenuRecord>& lastContextMenu() const { return lastContextMenu_; }
  virtual void presentPopUp(PopUpRequest request);
  const std::optional<PopUpRequest>& pendingPopUp() const { return pendingPopUp_; }
  // Answers the pending pop-up as the user would; false when none is open
  // or the item cannot be chosen.
  bool choosePopUpItem(int index);
  void dismissPopUp() { pendingPopUp_.reset(); }

 protected:
  // Hosts and windows live on the thread that made them; entry points check it.
  ThreadAffinity thread_;

  // A click reached a host that is not key; the default makes it key.
  virtual void activateForClick() { setKey(true); }
  // After each update whose layout pass laid out at least one view, before
  // drawing.
  virtual void didLayout() {}
  // A view of the tree was marked for layout or display (the update may
  // already be scheduled): a host shown on a real screen draws again.
  virtual void contentsDidChange() {}
  // The cursor under the pointer became another kind: a host on a real
  // screen shows it.
  virtual void cursorDidChange(CursorKind /*kind*/) {}
  // visibleToolTip() appeared, changed or went away.
  virtual void toolTipDidChange() {}

 private:
  friend class View;
  friend class DisplayCycle;
  void scheduleUpdate();
  void runScheduledUpdate();
  void geometryChanged() { ++geometryGeneration_; }
  void cursorRectsChanged() { cursorDirty_ = true; }
  void viewLeaving(View& view);
  // Every tracking area of the subtree the pointer is in reports its exit.
  void exitAreas(View& subtree);
  void routeMouse(const Event& e);
  void routeKey(const Event& e);
  void updateTracking(const Event& e);
  void updatePointerFeedback(const Event* e);
  void scheduleToolTip();
  void hideToolTip(bool untilLeave);
  void setCursor(CursorKind kind);

  ViewHostServices services_;
  std::unique_ptr<DisplayCycle> ownCycle_;
  std::unique_ptr<AnimationDamage> damage_;  // of the pictures drawn by renderInto
  DisplayCycle* cycle_ = nullptr;
  std::shared_ptr<View> root_;
  Point origin_;
  double scale_ = 2;
  Appearance appearance_ = Appearance::Light;
  bool key_ = true;
  bool appActive_ = true;
  Responder* firstResponder_ = nullptr;
  Responder* next_ = nullptr;

  const Event* current_ = nullptr;
  std::optional<Point> pointer_;
  std::weak_ptr<View> mouseDownView_;
  std::vector<std::shared_ptr<GestureRecognizer>> pressRecognizers_;
  bool swallowPress_ = false;
  bool pressed_ = false;

  bool scheduled_ = false;
  bool marked_ = true;  // a view was marked since the last update
  uint64_t viewsLaidOut_ = 0;  // layout() calls in this tree, counted by the views
  uint64_t geometryGeneration_ = 0;
  uint64_t trackedGeneration_ = 0;
  bool cursorDirty_ = true;
  CursorKind cursor_ = CursorKind::Arrow;
  std::optional<std::string> visibleToolTip_;
  std::weak_ptr<View> toolTipOwner_;  // the view whose tooltip is pending or shown
  bool toolTipSuppressed_ = false;    // pressed on: none until the pointer leaves it
  LoopHandle toolTipTimer_;

  std::optional<ContextMenuRecord> lastContextMenu_;
  std::optional<PopUpRequest> pendingPopUp_;
  WeakPtrFactory<ViewHost> weak_{this};  // last: dies before the members its callbacks use
};

}  // namespace gp
