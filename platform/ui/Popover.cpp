#include "platform/ui/Popover.h"

#include <algorithm>

#include "platform/ui/Application.h"
#include "platform/ui/Event.h"
#include "platform/ui/Panel.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

namespace gp {

namespace {
class PopoverWindow : public Panel {
 public:
  PopoverWindow(Application& app, Popover& popover)
      : Panel(app, Rect::make(0, 0, 1, 1), windowstyle::kBorderless), popover_(popover) {
    setHidesOnDeactivate(false);
    setOpaque(false);
    setBackgroundColor(DynamicColor::fixed(Color::clear()));
    setHasShadow(true);
  }
  bool canBecomeKey() const override { return true; }
  // What pops up takes the press it is given, key or not: the press that
  // activates the application may find another window made key first.
  bool firstPressOnlyActivates() const override { return false; }
  void cancelOperation() override { popover_.performClose(); }

 private:
  Popover& popover_;
};

RectEdge opposite(RectEdge e) {
  switch (e) {
    case RectEdge::MinX: return RectEdge::MaxX;
    case RectEdge::MaxX: return RectEdge::MinX;
    case RectEdge::MinY: return RectEdge::MaxY;
    case RectEdge::MaxY: return RectEdge::MinY;
  }
  return e;
}

Rect besideEdge(const Rect& a, Size s, RectEdge e) {
  switch (e) {
    case RectEdge::MinY: return Rect::make(a.midX() - s.width / 2, a.minY() - s.height, s.width, s.height);
    case RectEdge::MaxY: return Rect::make(a.midX() - s.width / 2, a.maxY(), s.width, s.height);
    case RectEdge::MinX: return Rect::make(a.minX() - s.width, a.midY() - s.height / 2, s.width, s.height);
    case RectEdge::MaxX: return Rect::make(a.maxX(), a.midY() - s.height / 2, s.width, s.height);
  }
  return {};
}

bool fits(const Rect& r, const Rect& v, RectEdge e) {
  if (e == RectEdge::MinY || e == RectEdge::MaxY) return r.minY() >= v.minY() && r.maxY() <= v.maxY();
  return r.minX() >= v.minX() && r.maxX() <= v.maxX();
}
}  // namespace

Popover::Popover(Application& app) : app_(app) {}

Popover::~Popover() {
  weak_.invalidateWeakPtrs();
  localMonitor_.cancel();
  globalMonitor_.cancel();
}

void Popover::setAppearance(std::optional<Appearance> appearance) {
  appearance_ = appearance;
  if (window_) window_->setWindowAppearance(appearance);
}

void Popover::setContentViewController(std::shared_ptr<ViewController> controller) {
  controller_ = std::move(controller);
  sizeObserver_.cancel();
  if (!controller_) return;
  sizeObserver_ = controller_->observePreferredContentSize(weak_.bind([this](Size) {
    if (shown_ && !contentSize_) place();
  }));
  if (window_) window_->setContentViewController(controller_);
  if (shown_) place();
}

Size Popover::contentSize() const {
  if (contentSize_) return *contentSize_;
  return controller_ ? controller_->preferredContentSize() : Size{};
}

void Popover::setContentSize(Size size) {
  contentSize_ = size;
  if (shown_) place();
}

Window* Popover::window() const { return window_.get(); }

Rect Popover::frameFor(const Rect& anchor, Size size, RectEdge preferred, const std::optional<Rect>& visible,
                       RectEdge* edge) {
  RectEdge used = preferred;
  Rect r = besideEdge(anchor, size, preferred);
  if (visible && !fits(r, *visible, preferred)) {
    Rect other = besideEdge(anchor, size, opposite(preferred));
    if (fits(other, *visible, opposite(preferred))) {
      used = opposite(preferred);
      r = other;
    }
  }
  if (visible) {
    // Slide along the edge to stay on screen; the side stays as chosen.
    Rect v = *visible;
    if (used == RectEdge::MinY || used == RectEdge::MaxY)
      r.origin.x = std::clamp(r.origin.x, v.minX(), std::max(v.minX(), v.maxX() - size.width));
    else
      r.origin.y = std::clamp(r.origin.y, v.minY(), std::max(v.minY(), v.maxY() - size.height));
  }
  if (edge) *edge = used;
  return r;
}

void Popover::show(const Rect& rect, View& view, RectEdge preferredEdge) {
  auto* anchorWindow = dynamic_cast<Window*>(view.host());
  if (!anchorWindow) return;
  // Edges are named in the view's own terms; a flipped view's MinY is its top.
  if (view.isFlipped() && (preferredEdge == RectEdge::MinY || preferredEdge == RectEdge::MaxY))
    preferredEdge = opposite(preferredEdge);
  anchor_ = anchorWindow->convertRectToScreen(view.convertRectTo(rect, nullptr));
  preferred_ = preferredEdge;
  positioningView_ = view.weak_from_this();
  bool wasShown = shown_;
  if (!wasShown && delegate_) delegate_->popoverWillShow();
  if (!wasShown) shownAt_ = app_.clock().now();
  if (!window_) {
    window_ = std::make_unique<PopoverWindow>(app_, *this);
    if (controller_) window_->setContentViewController(controller_);
  }
  window_->setWindowAppearance(appearance_);
  window_->setLevel(std::max(anchorWindow->level(), windowlevel::kNormal));
  place();
  window_->orderWindow(WindowOrderingMode::Above, anchorWindow->windowNumber());
  shown_ = true;
  if (wasShown) return;
  if (animates_) {
    window_->setAlphaValue(0);
    window_->animateAlpha(1, {kFadeDuration, TimingFunction::easeOut()});
  } else {
    window_->setAlphaValue(1);
  }
  installMonitors();
  if (delegate_) delegate_->popoverDidShow();
}

void Popover::place() {
  if (!window_) return;
  std::optional<Rect> visible;
  if (auto s = Screen::bestFor(app_.server(), anchor_)) visible = s->visibleFrame();
  else if (auto m = app_.mainScreen()) visible = m->visibleFrame();
  window_->setFrame(frameFor(anchor_, contentSize(), preferred_, visible));
}

void Popover::installMonitors() {
  localMonitor_.cancel();
  globalMonitor_.cancel();
  if (behavior_ == PopoverBehavior::ApplicationDefined) return;
  EventMask presses = maskOf({EventType::LeftMouseDown, EventType::RightMouseDown, EventType::OtherMouseDown});
  // The press goes on to its window whether or not the popover is still here.
  localMonitor_ =
      app_.monitors().addLocalMonitor(presses, [weak = weak_.weakPtr()](const Event& e) -> std::optional<Event> {
        if (weak && e.host != weak->window_.get()) weak->closeForOutsidePress(e);
        return e;
      });
  if (behavior_ == PopoverBehavior::Transient)
    globalMonitor_ = app_.monitors().addGlobalMonitor(
        presses, weak_.bind([](Popover& popover, const Event& e) { popover.closeForOutsidePress(e); }));
}

void Popover::closeForOutsidePress(const Event& press) {
  // A press made before the popover showed is not outside it: the desktop
  // may decide whose a press was only after its release opened the popover.
  if (press.timestamp > 0 && press.timestamp < shownAt_) return;
  // Closed on the next turn, after the press (and a release that follows at
  // once) was handled: a button that toggles the popover on release then
  // still finds it shown and closes it, instead of opening it again.
  app_.loop().async(weak_.bind([](Popover& popover) {
    if (popover.shown_) popover.performClose();
  }));
}

void Popover::performClose() {
  if (!shown_) return;
  if (delegate_ && !delegate_->popoverShouldClose()) return;
  close();
}

void Popover::close() {
  if (!shown_) return;
  if (delegate_) delegate_->popoverWillClose();
  shown_ = false;
  localMonitor_.cancel();
  globalMonitor_.cancel();
  if (window_) window_->orderOut();
  if (delegate_) delegate_->popoverDidClose();
  if (onDidClose) onDidClose();
}

}  // namespace gp
