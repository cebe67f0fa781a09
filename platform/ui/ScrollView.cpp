/*
 * Stacks a knob over a clip view and keeps the two in step. Layout and style changes lead to
 * tile(), which sizes the clip view and then has reflectScrolledClipView() derive the knob from
 * the clip view's bounds and document. Wheel events only move the clip view; the knob's geometry
 * is never the source of the position.
 */
#include "platform/ui/ScrollView.h"

#include <algorithm>

#include "platform/ui/Application.h"
#include "platform/ui/Window.h"

namespace gp {

namespace {
constexpr DynamicColor kKnob{Color::white(0, 0.45), Color::white(1, 0.45)};
constexpr double kKnobWidth = 6;
constexpr double kKnobInset = 2;
constexpr double kMinKnobLength = 18;
}  // namespace

ScrollView::ScrollView() : ScrollView(Rect{}) {}

ScrollView::ScrollView(const Rect& frame) : View(frame) {
  clip_ = std::make_shared<ClipView>();
  addSubview(clip_);
  knob_ = std::make_shared<View>();
  knob_->setBackgroundColor(kKnob);
  knob_->layer()->cornerRadius = kKnobWidth / 2;
  knob_->setHidden(true);
  knob_->setIdentifier("scrollView.knob");
  addSubview(knob_);
  // tile() sets the clip view's frame and the reflect step the knob's, so automatic resizing would
  // compete with them.
  setAutoresizesSubviews(false);
  setBackgroundColor(background_);
  setIdentifier("scrollView");
  tile();
}

void ScrollView::setDocumentView(std::shared_ptr<View> view) {
  clip_->setDocumentView(std::move(view));
  reflectScrolledClipView(*clip_);
}

void ScrollView::setHasVerticalScroller(bool on) {
  vertical_ = on;
  setNeedsLayout();
}

void ScrollView::setScrollerStyle(ScrollerStyle style) {
  style_ = style;
  setNeedsLayout();
}

void ScrollView::setDrawsBackground(bool on) {
  setBackgroundColor(on ? std::optional<DynamicColor>(background_) : std::nullopt);
}

void ScrollView::layout() {
  View::layout();
  tile();
}

void ScrollView::tile() {
  Rect r = bounds();
  // Legacy scrollers take their strip; overlay scrollers float over the content.
  if (style_ == ScrollerStyle::Legacy) {
    if (vertical_) r.size.width = std::max(0.0, r.size.width - kLegacyScrollerWidth);
  }
  clip_->setFrame(r);
  reflectScrolledClipView(*clip_);
}

void ScrollView::reflectScrolledClipView(ClipView& clip) {
  // Only this view's own clip view may drive the knob.
  if (&clip != clip_.get()) return;
  Rect doc = clip.documentRect();
  EdgeInsets in = clip.contentInsets();
  double total = doc.size.height + in.top + in.bottom;
  double visible = clip.bounds().size.height;
  knobProportion_ = total > 0 ? std::clamp(visible / total, 0.0, 1.0) : 1;
  double range = std::max(0.0, total - visible);
  // Offset from the lowest origin the insets allow. For a flipped 1000-point document at 0 without
  // insets, seen through 250 points, the proportion is 0.25 and the range 750; an origin of 375
  // gives position 0.5. Unflipped, the lowest origin shows the bottom, hence the inversion below.
  double offset = clip.bounds().origin.y - (doc.minY() - (clip.isFlipped() ? in.top : in.bottom));
  double pos = range > 0 ? std::clamp(offset / range, 0.0, 1.0) : 0;
  scrollPosition_ = clip.isFlipped() ? pos : 1 - pos;  // 0 at the top of the document
  if (!vertical_ || knobProportion_ >= 1) {
    knob_->setHidden(true);
    return;
  }
  Rect track = clip.frame().insetBy(0, kKnobInset);
  double length = std::max(kMinKnobLength, track.size.height * knobProportion_);
  // With y up, the knob hangs from the track's top. The travel is the track less the knob, so the
  // minimum length still ends at the bottom.
  double top = track.maxY() - (track.size.height - length) * scrollPosition_;
  knob_->setFrame(Rect::make(track.maxX() - kKnobWidth - kKnobInset, top - length, kKnobWidth, length));
  knob_->setHidden(false);
  if (style_ == ScrollerStyle::Legacy || !autohides_) return;
  // Overlay knobs fade out of sight shortly after the last scroll.
  auto* window = dynamic_cast<Window*>(host());
  if (!window) return;
  // Each update outdates the timers before it, so during steady scrolling only the last one hides
  // the knob.
  uint64_t generation = ++knobGeneration_;
  window->application().loop().after(kKnobVisibleSeconds, weak_.bind([generation](ScrollView& view) {
    if (generation == view.knobGeneration_) view.knob_->setHidden(true);
  }));
}

bool ScrollView::isVerticalKnobVisible() const { return !knob_->isHidden(); }

void ScrollView::scrollWheel(const Event& e) {
  if (!documentView()) {
    View::scrollWheel(e);
    return;
  }
  double k = e.hasPreciseScrollingDeltas ? 1 : kLineScroll;
  double dx = e.scrollingDeltaX * k, dy = e.scrollingDeltaY * k;
  // A positive delta moves the content down (towards its top) and right.
  Point o = clip_->bounds().origin;
  // The vertical sign follows the clip view's orientation, so a wheel turn moves the content the
  // same way in both.
  Point target{o.x - dx, clip_->isFlipped() ? o.y - dy : o.y + dy};
  clip_->scrollToPoint(target);
}

}  // namespace gp
