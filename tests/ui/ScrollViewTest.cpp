// Scroll and clip views: constrained and animated scrolling, content
// insets, bounds-change reports, the wheel and the scrollers.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/ScrollView.h"
#include "tests/ui/WindowTestSupport.h"

namespace gp::wintest {
namespace {

// Puts a document 1000 points high into a scroll view 254 high and checks the clip view's bounds
// origin after each kind of scrolling. The offset is kept by the clip view; the scroll view
// derives the knob's size and place from it, and observers hear when it changes. With no insets it
// runs from 0 to 1000 - 254 = 746, the limit many of the checks use. Animations and the fading
// knob run on the fixture's loop, so a test advances that clock instead of waiting.
class ScrollViewTest : public WindowFixture {
 protected:
  // The document is flipped, so y grows downwards and offset 0 is its top. It is exactly as wide
  // as the scroll view, which leaves no room to scroll sideways. Displaying the window at the end
  // gets the layout done before a test reads any size.
  ScrollViewTest() {
    window = titled(Rect::make(100, 100, 292, 254));
    scroll = std::make_shared<ScrollView>(Rect::make(0, 0, 292, 254));
    scroll->setHasVerticalScroller(true);
    doc = std::make_shared<View>(Rect::make(0, 0, 292, 1000));
    doc->setFlipped(true);
    scroll->setDocumentView(doc);
    window->setContentView(scroll);
    window->orderFront();
    window->display();
  }
  ClipView& clip() { return scroll->contentView(); }

  std::unique_ptr<Window> window;
  std::shared_ptr<ScrollView> scroll;
  std::shared_ptr<View> doc;
};

TEST_F(ScrollViewTest, ScrollingStaysWithinTheDocumentAndItsInsets) {
  EXPECT_TRUE(clip().isFlipped()) << "the clip view follows a flipped document";
  EXPECT_EQ(scroll->contentSize(), (Size{292, 254})) << "overlay scrollers take no room";
  struct Case {
    Point asked, got;
  };
  // Positions outside the range are pulled to the nearest allowed one: -50 to 0 and 5000 to 746.
  // In the last case x alone is corrected, and the valid y of 10 is kept.
  for (Case c : {Case{{0, 300}, {0, 300}}, Case{{0, -50}, {0, 0}}, Case{{0, 5000}, {0, 1000 - 254}},
                 Case{{40, 10}, {0, 10}}}) {
    clip().scrollToPoint(c.asked);
    EXPECT_EQ(clip().bounds().origin, c.got) << c.asked.y;
  }
  // The insets are given as top, left, bottom, right. They widen the range at both ends, to -20
  // and to 746 + 30 = 776.
  scroll->setContentInsets({20, 0, 30, 0});
  clip().scrollToPoint({0, -100});
  EXPECT_EQ(clip().bounds().origin.y, -20);
  clip().scrollToPoint({0, 5000});
  EXPECT_EQ(clip().bounds().origin.y, 1000 - 254 + 30);
  // At offset 776 the clip view reaches to 1030, but the document ends at 1000, so only 224 of the
  // 254 points show any of it.
  EXPECT_EQ(scroll->documentVisibleRect(), Rect::make(0, 1000 - 254 + 30, 292, 254 - 30));

  scroll->setScrollerStyle(ScrollerStyle::Legacy);
  window->display();
  EXPECT_EQ(scroll->contentSize().width, 292 - ScrollView::kLegacyScrollerWidth);
}

TEST_F(ScrollViewTest, ADocumentThatResizesItselfKeepsTheScrollWithinIt) {
  struct Case {
    const char* name;
    double height;  // the document's new height, scrolled to the bottom before
    double y;       // the scroll position at once afterwards
  };
  for (Case c : {Case{"shorter", 500, 500 - 254}, Case{"shorter than the clip view", 100, 0},
                 Case{"taller", 2000, 1000 - 254}}) {
    SCOPED_TRACE(c.name);
    // The cases share one document, so each puts the height back and scrolls to the bottom before
    // it subscribes. Subscribing earlier would mix these steps into the list.
    doc->setFrameSize({292, 1000});
    clip().scrollToPoint({0, 1000 - 254});
    std::vector<double> seen;
    Subscription sub = clip().observeBoundsChanges([&](ClipView& v) { seen.push_back(v.bounds().origin.y); });
    doc->setFrameSize({292, c.height});
    EXPECT_EQ(clip().bounds().origin.y, c.y) << "without a layout pass or a call from the document";
    // Growing leaves 746 valid, so nothing is reported; the two shorter heights move the offset
    // and must be heard.
    EXPECT_EQ(seen.empty(), c.y == 1000 - 254) << "observers hear the correction";
    // The knob shows the visible share: 254 / 500 = 0.508 for the first height. A document of 100
    // would give 2.54, so the share is capped at 1.
    EXPECT_DOUBLE_EQ(scroll->verticalKnobProportion(), std::min(1.0, 254 / c.height)) << "the scroller follows";
  }
}

TEST_F(ScrollViewTest, BoundsChangesAreReportedToObserversAndTheNotificationCentre) {
  NotificationCenter center(loop);
  clip().setNotificationCenter(&center);
  std::vector<double> seen;
  int posted = 0;
  Subscription sub = clip().observeBoundsChanges([&](ClipView& c) { seen.push_back(c.bounds().origin.y); });
  ObserverToken token = center.observe(ClipView::kBoundsDidChangeNotification, [&](const Notification& n) {
    // The sender is compared by address, so a report about another clip view would not count.
    if (auto* who = n.objectAs<ClipView*>(); who && *who == &clip()) ++posted;
  });
  clip().scrollToPoint({0, 100});
  clip().scrollToPoint({0, 100});  // no change, no report
  EXPECT_EQ(seen, (std::vector<double>{100}));
  EXPECT_EQ(posted, 1);
  clip().setPostsBoundsChangedNotifications(false);
  clip().scrollToPoint({0, 0});
  // The switch silences direct observers too, not just the notification centre.
  EXPECT_EQ(seen.size(), 1u);
  // Cancelled before reports are switched on again, so the next scroll shows the two channels
  // apart: the centre's count goes to 2, from the scrolls to 100 and to 50, while the list keeps
  // its one entry.
  sub.cancel();
  clip().setPostsBoundsChangedNotifications(true);
  clip().scrollToPoint({0, 50});
  EXPECT_EQ(seen.size(), 1u);
  EXPECT_EQ(posted, 2);
}

TEST_F(ScrollViewTest, AnimatedScrollPassesThroughAndCompletesAtAConstrainedTarget) {
  int done = 0;
  double t0 = loop.now();
  // The target is limited to 746 before the animation starts. Half-way is therefore 373 and not
  // 2500, and the scroll does not reach the bottom early and stand still there.
  clip().animateBoundsOrigin({0, 5000}, {0.26, TimingFunction::linear()}, [&] { ++done; });
  EXPECT_TRUE(clip().isAnimatingScroll());
  // Asked for a future time without advancing the loop, whereas the bounds read below change only
  // as the loop runs.
  EXPECT_NEAR(clip().presentationBoundsOrigin(t0 + 0.13).y, (1000 - 254) / 2.0, 1e-6);
  loop.advance(0.1);
  double mid = clip().bounds().origin.y;
  EXPECT_GT(mid, 0);
  EXPECT_LT(mid, 1000 - 254);
  EXPECT_EQ(done, 0);
  loop.advance(0.2);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(clip().bounds().origin.y, 1000 - 254);
  // A jump during an animation ends it where the jump says.
  clip().animateBoundsOrigin({0, 0}, {1.0, TimingFunction::linear()}, [&] { ++done; });
  loop.advance(0.3);
  // About 0.3 of the way up, the jump stops the animation, and its completion still runs, at once
  // and one time.
  clip().scrollToPoint({0, 200});
  EXPECT_EQ(done, 2);
  // Long enough for the old animation to have finished; if it were still writing, the offset would
  // go to 0.
  loop.advance(1);
  EXPECT_EQ(clip().bounds().origin.y, 200);
}

TEST_F(ScrollViewTest, TheWheelScrollsAndTheOverlayKnobShowsForAMoment) {
  Point inside = window->convertPointToScreen({100, 100});
  presenter.scroll(inside, 0, -240);  // content moves up: later parts of the page come into view
  EXPECT_EQ(clip().bounds().origin.y, 240);
  // The last argument marks this as a wheel with notches, so the 3 is counted in lines and not in
  // points: 240 - 3 * 50 = 90.
  presenter.scroll(inside, 0, 3, false);  // three notches back, each three lines of the desktop's
  EXPECT_EQ(ScrollView::kLineScroll, 50);
  EXPECT_EQ(clip().bounds().origin.y, 240 - 3 * ScrollView::kLineScroll);
  EXPECT_NEAR(scroll->verticalKnobProportion(), 254.0 / 1000, 1e-9);
  // The position is a fraction of the distance that can be scrolled, 746, and not of the
  // document's height.
  EXPECT_NEAR(scroll->verticalScrollPosition(), 90.0 / (1000 - 254), 1e-9);
  EXPECT_TRUE(scroll->isVerticalKnobVisible());
  loop.advance(ScrollView::kKnobVisibleSeconds + 0.1);
  EXPECT_FALSE(scroll->isVerticalKnobVisible());
}

}  // namespace
}  // namespace gp::wintest
