#pragma once
// A scroll view: a clip view over a document view, with scrollers. Overlay
// scrollers take no room and show their knob for a moment after each
// scroll; legacy scrollers take a strip along the edge. The scroll wheel
// moves the clip view within the document.
#include <memory>

#include "platform/foundation/WeakPtr.h"
#include "platform/graphics/Color.h"
#include "platform/ui/ClipView.h"
#include "platform/ui/View.h"

namespace gp {

enum class ScrollerStyle { Overlay, Legacy };

class ScrollView : public View {
 public:
  static constexpr double kLegacyScrollerWidth = 15;
  // Points a wheel notch without precise deltas moves: three lines, as the
  // desktop's toolkits scroll.
  static constexpr double kLineScroll = 50;
  static constexpr double kKnobVisibleSeconds = 1;  // overlay knob after a scroll

  ScrollView();
  explicit ScrollView(const Rect& frame);

  ClipView& contentView() const { return *clip_; }
  View* documentView() const { return clip_->documentView(); }
  void setDocumentView(std::shared_ptr<View> view);

  void setHasVerticalScroller(bool on);
  void setAutohidesScrollers(bool on) { autohides_ = on; }
  ScrollerStyle scrollerStyle() const { return style_; }
  // A subclass may keep one style whatever is asked.
  virtual void setScrollerStyle(ScrollerStyle style);
  void setDrawsBackground(bool on);
  EdgeInsets contentInsets() const { return clip_->contentInsets(); }
  void setContentInsets(EdgeInsets insets) { clip_->setContentInsets(insets); }

  // The clip view's size.
  Size contentSize() const { return clip_->bounds().size; }
  Rect documentVisibleRect() const { return clip_->documentVisibleRect(); }

  // Brings the scrollers in line with the clip view's position.
  void reflectScrolledClipView(ClipView& clip);
  // The vertical knob: its share of the track and its position (0 top … 1 bottom).
  double verticalKnobProportion() const { return knobProportion_; }
  double verticalScrollPosition() const { return scrollPosition_; }
  bool isVerticalKnobVisible() const;

  void layout() override;
  void scrollWheel(const Event& e) override;

 private:
  void tile();

  std::shared_ptr<ClipView> clip_;
  std::shared_ptr<View> knob_;
  bool vertical_ = false;
  bool autohides_ = true;
  ScrollerStyle style_ = ScrollerStyle::Overlay;
  DynamicColor background_{Color::white(1), Color::white(0.12)};
  double knobProportion_ = 1;
  double scrollPosition_ = 0;
  uint64_t knobGeneration_ = 0;
  WeakPtrFactory<ScrollView> weak_{this};  // last: dies before the members its callbacks use
};

}  // namespace gp
