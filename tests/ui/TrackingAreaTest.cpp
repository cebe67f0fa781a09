// Pointer feedback: tracking areas entering, leaving and moving, cursor
// rectangles and tooltips.
#include <gtest/gtest.h>

#include "platform/foundation/ManualScheduler.h"
#include "platform/ui/ViewHost.h"
#include "tests/ui/UiTestViews.h"

namespace gp {
namespace {

using test::RecordingView;

// Drives a ViewHost with made-up mouse events and reads the effects back from the views' logs and
// from the host's cursor and tooltip queries. Hover holds one ManualScheduler that serves as both
// the task loop and the media clock, so time passes only when a test advances it. Mouse events
// take effect as they are sent, while a hidden or moved view counts only once the loop has run.
// The loop is declared before the host because the host is built from pointers into it.
struct Hover {
  ManualScheduler loop;
  ViewHost host{{&loop, nullptr, &loop.mediaClock()}};
  std::shared_ptr<View> root = test::makeRoot({300, 100});
  void move(double x, double y) { host.sendEvent(Event::mouse(EventType::MouseMoved, {x, y})); }
  // The frame is in the parent's coordinates, and a view added later lies in front of its earlier
  // siblings.
  std::shared_ptr<RecordingView> add(Rect frame, View* parent = nullptr) {
    auto v = std::make_shared<RecordingView>(frame);
    (parent ? *parent : *root).addSubview(v);
    return v;
  }
  Hover() { host.setRootView(root); }
};

TEST(TrackingAreaTest, EntersMovesAndExits) {
  Hover h;
  auto a = h.add(Rect::make(0, 0, 100, 100)), b = h.add(Rect::make(100, 0, 100, 100));
  a->addTrackingArea(std::make_shared<TrackingArea>(Rect::make(0, 0, 100, 100),
                                                    tracking::kMouseEnteredAndExited | tracking::kMouseMoved | tracking::kActiveAlways));
  // The area is in b's own coordinates: 0 to 50 there is 100 to 150 in the root, so x = 120 is
  // inside it and x = 170 is not.
  auto bArea = std::make_shared<TrackingArea>(Rect::make(0, 0, 50, 100), tracking::kMouseEnteredAndExited | tracking::kActiveAlways);
  b->addTrackingArea(bArea);
  // The move that crosses into an area logs only "entered"; it takes a second move inside to log
  // "moved".
  h.move(10, 10);
  h.move(20, 10);
  h.move(120, 10);  // leaves a, enters b
  h.move(170, 10);  // outside b's area but still over b
  EXPECT_EQ(a->log, (std::vector<std::string>{"entered", "moved", "exited"}));
  EXPECT_EQ(b->log, (std::vector<std::string>{"entered", "exited"}));
  EXPECT_FALSE(bArea->isInside());
}

TEST(TrackingAreaTest, ActivityRulesAndVisibility) {
  Hover h;
  // Both views fill the same square with always in front. keyOnly still gets its events, as a
  // sibling on top does not block a tracking area.
  auto keyOnly = h.add(Rect::make(0, 0, 100, 100)), always = h.add(Rect::make(0, 0, 100, 100));
  keyOnly->addTrackingArea(std::make_shared<TrackingArea>(Rect::make(0, 0, 100, 100),
                                                          tracking::kMouseEnteredAndExited | tracking::kActiveInKeyWindow));
  always->addTrackingArea(std::make_shared<TrackingArea>(Rect::make(0, 0, 100, 100),
                                                         tracking::kMouseEnteredAndExited | tracking::kActiveAlways));
  h.host.setKey(false);
  h.move(50, 50);
  EXPECT_TRUE(keyOnly->log.empty());
  EXPECT_EQ(always->log, (std::vector<std::string>{"entered"}));
  h.host.setKey(true);  // becoming key starts the key-window area where the pointer is
  EXPECT_EQ(keyOnly->log, (std::vector<std::string>{"entered"}));
  // Deactivating the application ends the key-window area without a pointer move, and the
  // kActiveAlways area stays entered.
  h.host.setApplicationActive(false);
  EXPECT_EQ(keyOnly->log, (std::vector<std::string>{"entered", "exited"}));
  EXPECT_EQ(always->log.size(), 1u);
  // Hiding the view under the pointer reports the exit at the next update.
  always->setHidden(true);
  // setHidden alone reports nothing; the exit is logged when the loop runs the pending update.
  h.loop.runUntilIdle();
  EXPECT_EQ(always->log, (std::vector<std::string>{"entered", "exited"}));
}

TEST(TrackingAreaTest, VisibleRectAreasFollowLayoutAndDragsWait) {
  Hover h;
  auto clip = h.add(Rect::make(0, 0, 100, 100));
  // inner covers 50 to 150 in the root, and clip cuts it off at 100, so only 50 to 100 can be
  // entered.
  auto inner = h.add(Rect::make(50, 0, 100, 100), clip.get());  // half clipped away
  // With kInVisibleRect the empty rectangle is not used as the area; the view's visible part takes
  // its place.
  inner->addTrackingArea(std::make_shared<TrackingArea>(Rect{}, tracking::kMouseEnteredAndExited | tracking::kActiveAlways |
                                                                    tracking::kInVisibleRect));
  h.move(120, 50);  // over inner's clipped half
  EXPECT_TRUE(inner->log.empty());
  h.move(70, 50);
  EXPECT_EQ(inner->log, (std::vector<std::string>{"entered"}));
  // During a press the area waits; the exit comes with the release.
  h.host.sendEvent(Event::mouse(EventType::LeftMouseDown, {70, 50}));
  // The drag goes to inner although x = 250 is far outside it, because inner took the press.
  h.host.sendEvent(Event::mouse(EventType::LeftMouseDragged, {250, 50}));
  EXPECT_EQ(inner->log, (std::vector<std::string>{"entered", "down1", "drag"}));
  h.host.sendEvent(Event::mouse(EventType::LeftMouseUp, {250, 50}));
  EXPECT_EQ(inner->log, (std::vector<std::string>{"entered", "down1", "drag", "up", "exited"}));
  // Moving the view under a resting pointer counts at the next update.
  h.move(20, 50);
  // The pointer rests at x = 20, left of inner's old edge at 50. Moving inner to 0 brings it under
  // the pointer, and the last log entry turns from "exited" to "entered".
  inner->setFrameOrigin({0, 0});
  h.loop.runUntilIdle();
  EXPECT_EQ(inner->log.back(), "entered");
}

// Sets two cursor rectangles that depend on its size and counts how often it is asked for them. At
// 100 × 100 the hand covers x from 0 to 50 and the resize corner is the bottom right 10 × 10.
class HandView : public View {
 public:
  using View::View;
  int resets = 0;
  void resetCursorRects() override {
    ++resets;
    addCursorRect(Rect::make(0, 0, bounds().size.width / 2, bounds().size.height), CursorKind::PointingHand);
    addCursorRect(Rect::make(bounds().size.width - 10, 0, 10, 10), CursorKind::ResizeDiagonalDown);
  }
};

class GrabView : public View {
 public:
  using View::View;
  void resetCursorRects() override { addCursorRect(bounds(), CursorKind::OpenHand); }
};

TEST(TrackingAreaTest, CursorRectanglesPickTheFrontmostView) {
  Hover h;
  auto hand = std::make_shared<HandView>(Rect::make(0, 0, 100, 100));
  h.root->addSubview(hand);
  h.root->addSubview(std::make_shared<GrabView>(Rect::make(30, 0, 40, 40)));
  struct Case {
    Point p;
    CursorKind cursor;
  };
  // (40, 10) lies in both views' rectangles and the front view wins. (80, 80) is over the hand
  // view but in neither of its rectangles, so it gets the arrow.
  for (const Case& c : {Case{{10, 80}, CursorKind::PointingHand}, Case{{40, 10}, CursorKind::OpenHand},
                        Case{{80, 80}, CursorKind::Arrow}, Case{{95, 5}, CursorKind::ResizeDiagonalDown},
                        Case{{200, 50}, CursorKind::Arrow}}) {
    EXPECT_EQ(h.host.cursorAt(c.p), c.cursor) << c.p.x << "," << c.p.y;
  }
  h.move(10, 80);
  EXPECT_EQ(h.host.currentCursor(), CursorKind::PointingHand);
  // Taken after the earlier queries, so that the last check counts only the resize.
  int resets = hand->resets;
  hand->setFrameSize({200, 100});  // a resize asks for the rectangles again
  // At width 200 the hand reaches x = 100. So 150 is inside the view but past its hand, and 90,
  // which was past the old limit of 50, is now within. The two queries share one reset.
  EXPECT_EQ(h.host.cursorAt({150, 80}), CursorKind::Arrow);
  EXPECT_EQ(h.host.cursorAt({90, 80}), CursorKind::PointingHand);
  EXPECT_EQ(hand->resets, resets + 1);
}

TEST(TrackingAreaTest, TooltipsShowAfterTheDelayAndHideOnPress) {
  Hover h;
  auto tipped = h.add(Rect::make(0, 0, 100, 100));
  auto child = h.add(Rect::make(10, 10, 20, 20), tipped.get());
  tipped->setToolTip("Pinned projects");
  EXPECT_EQ(h.host.toolTipAt({15, 15}), "Pinned projects");  // the child has none: its ancestor's
  EXPECT_EQ(h.host.toolTipAt({200, 15}), std::nullopt);
  h.move(15, 15);
  h.loop.advance(0.5);
  // By the next check 1.4 seconds have passed since the first move but only 0.9 since this one, so
  // no tooltip shows. Another 0.2 makes it 1.1 and it does, which puts the delay between 0.9 and
  // 1.1 seconds.
  h.move(16, 15);  // moving restarts the wait
  h.loop.advance(0.9);
  EXPECT_FALSE(h.host.visibleToolTip());
  h.loop.advance(0.2);
  EXPECT_EQ(h.host.visibleToolTip(), "Pinned projects");
  h.host.sendEvent(Event::mouse(EventType::LeftMouseDown, {16, 15}));
  EXPECT_FALSE(h.host.visibleToolTip());
  h.host.sendEvent(Event::mouse(EventType::LeftMouseUp, {16, 15}));
  // The root has no tooltip here, so even a wait well past the delay shows nothing.
  h.move(200, 15);
  h.loop.advance(2);
  EXPECT_FALSE(h.host.visibleToolTip());
  (void)child;
}

}  // namespace
}  // namespace gp
