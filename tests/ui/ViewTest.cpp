// Views on their own: the tree and its layers, frames and conversions,
// autoresizing, appearance inheritance, coalesced layout and drawing, and
// snapshots.
#include <gtest/gtest.h>

#include "platform/foundation/ManualScheduler.h"
#include "platform/graphics/Painter.h"
#include "platform/ui/ViewHost.h"
#include "tests/ui/UiTestViews.h"

namespace gp {
namespace {

// Checks View mostly without a window: trees are built by hand and their frames, layers,
// conversions and pixels are read back directly. A ViewHost joins in where screen positions,
// inherited appearance or scheduled updates matter. Layout and drawing on a host wait for its
// scheduler, so the coalescing test runs a ManualScheduler by hand, while snapshots give their
// image at once and need no host.
TEST(ViewTest, SubviewsOwnTheirLayersInOrder) {
  auto root = test::makeRoot({100, 100});
  auto a = std::make_shared<View>(), b = std::make_shared<View>(), c = std::make_shared<View>();
  auto own = Layer::create();  // a sublayer the view added for itself
  root->layer()->addSublayer(own);
  root->addSubview(a);
  root->addSubview(c);
  // Placing b below c gives the order a, b, c although b was added last.
  root->addSubview(b, View::Ordering::Below, c.get());
  ASSERT_EQ(root->subviews().size(), 3u);
  EXPECT_EQ(root->subviews()[1], b);
  const auto& layers = root->layer()->sublayers();
  // Three subviews and the view's own layer make four. The own layer keeps index 0, so a subview's
  // index and its layer's index differ by one here.
  ASSERT_EQ(layers.size(), 4u);
  EXPECT_EQ(layers[0], own);
  EXPECT_EQ(layers[1], a->layer());
  EXPECT_EQ(layers[2], b->layer());
  EXPECT_EQ(layers[3], c->layer());

  root->addSubview(a);  // again: moves to the top
  EXPECT_EQ(root->subviews().back(), a);
  EXPECT_EQ(root->layer()->sublayers().back(), a->layer());

  // Moving a view to another superview takes its layer along.
  auto other = std::make_shared<View>();
  root->addSubview(other);
  other->addSubview(b);
  EXPECT_EQ(b->superview(), other.get());
  EXPECT_EQ(b->layer()->superlayer(), other->layer());
  // a, c and other remain: b has left, and adding a again above did not leave a second entry for
  // it.
  EXPECT_EQ(root->subviews().size(), 3u);

  // An ancestor cannot become a subview.
  b->addSubview(root);
  // Root contains other, which contains b, so accepting root into b would close a loop. The call
  // leaves the tree as it was.
  EXPECT_EQ(root->superview(), nullptr);
  b->removeFromSuperview();
  EXPECT_EQ(b->superview(), nullptr);
  EXPECT_EQ(b->layer()->superlayer(), nullptr);
}

TEST(ViewTest, FramesDriveLayersAndFlippingIsMirrored) {
  auto root = test::makeRoot({200, 100});
  auto v = std::make_shared<View>(Rect::make(10, 20, 30, 40));
  root->addSubview(v);
  EXPECT_EQ(v->layer()->frame(), Rect::make(10, 20, 30, 40));
  EXPECT_EQ(v->bounds(), Rect::make(0, 0, 30, 40));
  // Changing the bounds origin scrolls the content; the frame within the superview must not move.
  v->setBoundsOrigin({5, 6});
  EXPECT_EQ(v->layer()->bounds.origin, (Point{5, 6}));
  EXPECT_EQ(v->layer()->frame(), Rect::make(10, 20, 30, 40));
  v->setFlipped(true);
  EXPECT_TRUE(v->layer()->geometryFlipped);
  v->setHidden(true);
  // Alpha above 1 is cut to 1 before it reaches the layer.
  v->setAlpha(1.5);
  EXPECT_TRUE(v->layer()->hidden);
  EXPECT_EQ(v->layer()->opacity, 1);
  v->setAlpha(0.25);
  EXPECT_EQ(v->layer()->opacity, 0.25);
  auto child = std::make_shared<View>();
  v->addSubview(child);
  // Hiding v leaves the child's own flag alone; the hidden state is found by looking up through
  // the ancestors.
  EXPECT_TRUE(child->isHiddenOrHasHiddenAncestor());
  EXPECT_FALSE(child->isHidden());
}

TEST(ViewTest, ConvertsPointsAcrossFlippedAndScrolledViews) {
  // root (unflipped 200 × 100) ⊃ panel (flipped, at 20,10 size 100 × 80)
  //   ⊃ scrolled (unflipped, at 10,10 size 50 × 40, bounds origin 0,30)
  auto root = test::makeRoot({200, 100});
  auto panel = std::make_shared<View>(Rect::make(20, 10, 100, 80));
  panel->setFlipped(true);
  auto scrolled = std::make_shared<View>(Rect::make(10, 10, 50, 40));
  scrolled->setBoundsOrigin({0, 30});
  root->addSubview(panel);
  panel->addSubview(scrolled);
  struct Case {
    const char* name;
    const View* from;
    const View* to;
    Point in, out;
  };
  // The panel spans y from 10 to 90 in the root and counts down from its top, so its (10, 30) is
  // (20 + 10, 90 - 30) = (30, 60). The scrolled view fills y from 10 to 50 in the panel and its
  // bottom edge is y = 30 in its own terms. Its (5, 70) is 40 above that edge, which is (15, 10)
  // in the panel and (35, 80) in the root. A null target means the host, which here gives the
  // root's numbers.
  const Case cases[] = {
      {"panel top-left to root", panel.get(), root.get(), {0, 0}, {20, 90}},
      {"panel point to root", panel.get(), root.get(), {10, 30}, {30, 60}},
      {"root to panel", root.get(), panel.get(), {30, 60}, {10, 30}},
      {"scrolled origin to panel", scrolled.get(), panel.get(), {0, 30}, {10, 50}},
      {"scrolled to root", scrolled.get(), root.get(), {5, 70}, {35, 80}},
      {"scrolled to host", scrolled.get(), nullptr, {5, 70}, {35, 80}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Point p = c.from->convertPointTo(c.in, c.to);
    EXPECT_NEAR(p.x, c.out.x, 1e-9);
    EXPECT_NEAR(p.y, c.out.y, 1e-9);
    // Going back through convertPointFrom must undo convertPointTo, so each case checks both
    // directions.
    Point back = c.from->convertPointFrom(p, c.to);
    EXPECT_NEAR(back.x, c.in.x, 1e-9);
    EXPECT_NEAR(back.y, c.in.y, 1e-9);
  }
  // The origin of a converted rectangle is its lowest corner in the target, not the converted old
  // origin. The panel's top 20 points are y from 70 to 90 in the root, hence 70.
  EXPECT_EQ(panel->convertRectTo(Rect::make(0, 0, 10, 20), root.get()), Rect::make(20, 70, 10, 20));
  // Clipped by the panel: only the part inside it is visible.
  auto wide = std::make_shared<View>(Rect::make(90, 0, 40, 10));
  panel->addSubview(wide);
  // The panel is 100 wide and wide starts at x = 90, so 10 of its 40 points show. The result is in
  // wide's own coordinates.
  EXPECT_EQ(wide->visibleRect(), Rect::make(0, 0, 10, 10));

  ViewHost host;
  host.setRootView(root);
  host.setOriginOnScreen({300, 400});
  // The panel's top left is (20, 90) in the root, and the host's place on screen adds (300, 400).
  EXPECT_EQ(panel->convertPointToScreen({0, 0}), (Point{320, 490}));
  EXPECT_EQ(panel->convertPointFromScreen({320, 490}), (Point{0, 0}));
}

TEST(ViewTest, AutoresizingMasksFollowTheSuperview) {
  struct Case {
    const char* name;
    AutoresizingMask mask;
    Rect expected;  // after 200 × 100 grows to 300 × 160
  };
  using namespace autoresizing;
  // The superview grows by 100 across and 60 up. Flexible parts share the growth in proportion to
  // their old sizes, and a single one takes it all. For margin and width, 20 and 60 share 100 as
  // 25 and 75, which gives x = 45 and width 135.
  const Case cases[] = {
      {"fixed", kNone, Rect::make(20, 10, 60, 30)},
      {"stretch both ways", kWidthSizable | kHeightSizable, Rect::make(20, 10, 160, 90)},
      {"pinned to the far edges", kMinXMargin | kMinYMargin, Rect::make(120, 70, 60, 30)},
      // margins 20 and 120 share 100 in proportion: 1/7 and 6/7
      {"both margins flexible", kMinXMargin | kMaxXMargin, Rect::make(20 + 100.0 / 7, 10, 60, 30)},
      {"margin and width", kMinXMargin | kWidthSizable, Rect::make(45, 10, 135, 30)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto root = test::makeRoot({200, 100});
    auto v = std::make_shared<View>(Rect::make(20, 10, 60, 30));
    v->setAutoresizingMask(c.mask);
    root->addSubview(v);
    // The subview is resized within this call, with no scheduler involved.
    root->setFrameSize({300, 160});
    EXPECT_NEAR(v->frame().origin.x, c.expected.origin.x, 1e-9);
    EXPECT_NEAR(v->frame().origin.y, c.expected.origin.y, 1e-9);
    EXPECT_NEAR(v->frame().size.width, c.expected.size.width, 1e-9);
    EXPECT_NEAR(v->frame().size.height, c.expected.size.height, 1e-9);
  }
}

class AppearanceProbe : public View {
 public:
  int changes = 0;
  Appearance seen = Appearance::Light;
  int moves = 0;
  // Starts as a pointer that is neither null nor a real host, so that a reported null can be told
  // from no report at all. It is only compared, never followed.
  ViewHost* willMoveTo = reinterpret_cast<ViewHost*>(1);
  void viewDidChangeEffectiveAppearance() override {
    ++changes;
    // Read inside the callback, which shows that the new appearance is already in force when the
    // view is told.
    seen = effectiveAppearance();
  }
  void viewWillMoveToHost(ViewHost* h) override { willMoveTo = h; }
  void viewDidMoveToHost() override { ++moves; }
};

TEST(ViewTest, AppearanceIsInheritedAndReportedOnChange) {
  auto root = test::makeRoot({10, 10});
  auto mid = std::make_shared<AppearanceProbe>(), leaf = std::make_shared<AppearanceProbe>(),
       pinned = std::make_shared<AppearanceProbe>();
  pinned->setAppearance(Appearance::Light);
  root->addSubview(mid);
  mid->addSubview(leaf);
  mid->addSubview(pinned);
  // The first colour is for light and the second for dark; the layer gets the one that fits the
  // view's effective appearance.
  leaf->setBackgroundColor(DynamicColor{Color::white(1), Color::white(0)});
  EXPECT_EQ(leaf->layer()->backgroundColor, Color::white(1));

  ViewHost host;
  host.setRootView(root);
  EXPECT_EQ(leaf->willMoveTo, &host);
  EXPECT_EQ(leaf->moves, 1);
  EXPECT_EQ(leaf->host(), &host);
  EXPECT_EQ(leaf->changes, 0);  // light before and after

  // Root, mid and leaf have no appearance of their own, so the host's change passes down to leaf
  // and swaps its layer colour. It stops at pinned.
  host.setAppearance(Appearance::Dark);
  EXPECT_EQ(leaf->changes, 1);
  EXPECT_EQ(leaf->seen, Appearance::Dark);
  EXPECT_EQ(leaf->layer()->backgroundColor, Color::white(0));
  EXPECT_EQ(pinned->changes, 0);  // keeps its own
  EXPECT_EQ(pinned->effectiveAppearance(), Appearance::Light);

  // mid now holds dark itself instead of inheriting it. The effective value is the same, so nobody
  // is told, but the host's return to light no longer gets past mid.
  mid->setAppearance(Appearance::Dark);  // no change: already dark
  EXPECT_EQ(leaf->changes, 1);
  host.setAppearance(Appearance::Light);
  EXPECT_EQ(leaf->changes, 1);  // mid's own dark still holds
  leaf->removeFromSuperview();  // leaves the dark subtree for no appearance: light
  EXPECT_EQ(leaf->changes, 2);
  EXPECT_EQ(leaf->willMoveTo, nullptr);
  EXPECT_EQ(leaf->host(), nullptr);
}

// Counts layout, draw and updateLayer calls. The constructor argument decides whether the view
// draws its own content or only has its layer updated.
class CountingView : public View {
 public:
  int layouts = 0, draws = 0, updates = 0;
  explicit CountingView(bool drawing) { setDrawsContent(drawing); }
  void layout() override {
    View::layout();
    ++layouts;
  }
  void draw(Painter& p, const Rect& dirty) override {
    ++draws;
    // The red part is half of the dirty rectangle's height, measured from the view's origin. It is
    // the lower half of the view only when the whole view is dirty.
    p.fillRect(Rect::make(0, 0, dirty.size.width, dirty.size.height / 2), Color::rgb(1, 0, 0));
  }
  void updateLayer() override { ++updates; }
};

TEST(ViewTest, LayoutAndDrawingAreCoalescedOncePerTurn) {
  ManualScheduler loop;
  ViewHost host({&loop, nullptr, &loop.mediaClock()});
  auto root = test::makeRoot({100, 100});
  auto drawing = std::make_shared<CountingView>(true), plain = std::make_shared<CountingView>(false);
  drawing->setFrame(Rect::make(0, 0, 40, 40));
  root->addSubview(drawing);
  root->addSubview(plain);
  host.setRootView(root);
  loop.runUntilIdle();
  EXPECT_EQ(drawing->draws, 1);
  ASSERT_TRUE(drawing->layer()->contents);
  EXPECT_EQ(drawing->layer()->contents->width(), 80);  // at the host's scale of 2

  // Twenty requests from two views follow, and together they may queue just one task.
  size_t before = loop.pendingMainTasks();
  for (int i = 0; i < 5; ++i) {
    drawing->setNeedsLayout();
    drawing->setNeedsDisplay();
    plain->setNeedsDisplay();
    plain->setNeedsLayout();
  }
  EXPECT_EQ(loop.pendingMainTasks(), before + 1);
  // Only the difference is checked, so the number of layouts done while joining the host does not
  // matter.
  int layouts = drawing->layouts;
  loop.runUntilIdle();
  EXPECT_EQ(drawing->layouts, layouts + 1);
  EXPECT_EQ(drawing->draws, 2);
  EXPECT_EQ(plain->updates, 2);  // once on entering the host, once now
  EXPECT_FALSE(host.updatePending());

  // A hidden view waits with its drawing until it is shown.
  drawing->setHidden(true);
  // The request is kept while the view is hidden: the count stays at 2 through this turn and
  // reaches 3 after the view is shown, without a new request.
  drawing->setNeedsDisplay();
  loop.runUntilIdle();
  EXPECT_EQ(drawing->draws, 2);
  drawing->setHidden(false);
  loop.runUntilIdle();
  EXPECT_EQ(drawing->draws, 3);
}

TEST(ViewTest, EachViewDrawsInItsOwnOrientationWhateverItsAncestors) {
  // Red squares at (0,0) of a flipped view (its top left) and of an unflipped
  // view nested inside it (its bottom left).
  auto root = test::makeRoot({40, 40});
  auto flippedBox = std::make_shared<View>(Rect::make(0, 0, 40, 40));
  flippedBox->setFlipped(true);
  // This box takes the right half of flippedBox at full height, so its own bottom left is at pixel
  // (20, 40) of the image.
  auto plainBox = std::make_shared<View>(Rect::make(20, 0, 20, 40));
  root->addSubview(flippedBox);
  flippedBox->addSubview(plainBox);
  for (View* parent : {flippedBox.get(), plainBox.get()}) {
    auto square = std::make_shared<View>(Rect::make(0, 0, 10, 10));
    square->setBackgroundColor(DynamicColor::fixed(Color::rgb(1, 0, 0)));
    parent->addSubview(square);
  }
  const Rgba8 red{255, 0, 0, 255};
  // At scale 1 a pixel is a point, and image rows count down from the top whatever the views do.
  Image img = root->snapshot(0, 1.0);
  EXPECT_EQ(img.pixel(5, 5), red);     // flipped: top left
  EXPECT_EQ(img.pixel(25, 35), red);   // unflipped inside flipped: bottom left
  // Guards against the inner box taking over its parent's flip, which would put the square at its
  // top.
  EXPECT_NE(img.pixel(25, 5), red);
  // Flipping the outer box later keeps the inner one upright too.
  flippedBox->setFlipped(false);
  img = root->snapshot(0, 1.0);
  // The outer square moves from the top left to the bottom left, while the inner one stays where
  // it was.
  EXPECT_EQ(img.pixel(5, 35), red);
  EXPECT_EQ(img.pixel(25, 35), red);
}

TEST(ViewTest, SnapshotShowsTheSubtree) {
  auto root = test::makeRoot({40, 20});
  root->setBackgroundColor(DynamicColor::fixed(Color::rgb(0, 0, 1)));
  auto drawn = std::make_shared<CountingView>(true);  // draws its lower half red
  drawn->setFrame(Rect::make(20, 0, 20, 20));
  root->addSubview(drawn);
  Image img = root->snapshot(0, 1.0);
  ASSERT_EQ(img.width(), 40);
  ASSERT_EQ(img.height(), 20);
  EXPECT_EQ(img.pixel(5, 5), (Rgba8{0, 0, 255, 255}));
  EXPECT_EQ(img.pixel(30, 15), (Rgba8{255, 0, 0, 255}));  // lower half (image rows grow downwards)
  // The view paints nothing in its upper half, so the root's blue shows through.
  EXPECT_EQ(img.pixel(30, 5), (Rgba8{0, 0, 255, 255}));
  // A subview alone, wherever it sits.
  Image part = drawn->snapshot(0, 2.0);
  // 20 points at scale 2 make 40 pixels, and the view's offset of 20 in the root plays no part.
  EXPECT_EQ(part.width(), 40);
  EXPECT_EQ(part.pixel(10, 35), (Rgba8{255, 0, 0, 255}));
  // Fully transparent: the root's background is not part of a subview's own snapshot.
  EXPECT_EQ(part.pixel(10, 5).a, 0);
}

TEST(ViewTest, IdentifiersAndTagsFindViews) {
  auto root = test::makeRoot({10, 10});
  auto a = std::make_shared<View>(), b = std::make_shared<View>();
  a->setIdentifier("list");
  b->setTag(7);
  root->addSubview(a);
  a->addSubview(b);
  EXPECT_EQ(root->viewWithIdentifier("list"), a.get());
  // b sits two levels down, so the search goes through the whole subtree and not just the direct
  // subviews.
  EXPECT_EQ(root->viewWithTag(7), b.get());
  EXPECT_EQ(root->viewWithIdentifier("none"), nullptr);
}

}  // namespace
}  // namespace gp
