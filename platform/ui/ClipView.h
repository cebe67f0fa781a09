#pragma once
// The view a scroll view looks through: it holds the document view, and
// its bounds origin is the scroll position in the document's coordinates
// (flipped when the document is). Scrolling is kept within the document,
// grown by the content insets; bounds changes are reported to observers
// (and posted to a notification centre when one is given). Animated
// scrolling plays over the main loop of the window the clip view is in.
#include <functional>
#include <memory>
#include <string>

#include "platform/system/Subscription.h"
#include "platform/ui/TimedTransition.h"
#include "platform/ui/View.h"

namespace gp {

class NotificationCenter;

class ClipView : public View {
 public:
  // Posted with the clip view (a ClipView*) as object.
  static constexpr const char* kBoundsDidChangeNotification = "ViewBoundsDidChangeNotification";

  ClipView();
  ~ClipView() override;

  View* documentView() const { return document_.get(); }
  void setDocumentView(std::shared_ptr<View> view);

  // Extra room around the document that scrolling may reach.
  EdgeInsets contentInsets() const { return insets_; }
  void setContentInsets(EdgeInsets insets);

  // The nearest origin within the document (insets included).
  Point constrainBoundsOrigin(Point origin) const;
  // Scrolls at once to the constrained point (ends an animated scroll).
  void scrollToPoint(Point origin);
  // Scrolls over time; without a window's loop it jumps and completes at once.
  void animateBoundsOrigin(Point origin, TransitionTiming timing = {}, std::function<void()> completion = {});
  bool isAnimatingScroll() const;
  // The scroll position a picture at media time t would show.
  Point presentationBoundsOrigin(double t) const;

  // The document's frame, and the part of it the clip view shows (document coordinates).
  Rect documentRect() const;
  Rect documentVisibleRect() const;

  void setPostsBoundsChangedNotifications(bool on) { postsBoundsChanges_ = on; }
  void setNotificationCenter(NotificationCenter* center) { center_ = center; }
  [[nodiscard]] Subscription observeBoundsChanges(std::function<void(ClipView&)> fn);

  // Keeps the scroll position within the document. Runs by itself whenever
  // the document's frame changes (and at each layout pass); callers need not.
  void documentFrameDidChange();

  void layout() override;
  void boundsDidChange(const Rect& oldBounds) override;
  void frameDidChange(const Rect& oldFrame) override;
  void subviewFrameDidChange(View& subview) override;

 private:
  struct Observers;
  void applyScroll(Point origin);

  std::shared_ptr<View> document_;
  EdgeInsets insets_;
  bool postsBoundsChanges_ = true;
  NotificationCenter* center_ = nullptr;
  std::shared_ptr<Observers> observers_;
  std::unique_ptr<TimedTransition> scroll_;
  Point scrollFrom_, scrollTo_;
};

}  // namespace gp
